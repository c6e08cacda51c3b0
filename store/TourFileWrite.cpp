// SPDX-License-Identifier: GPL-3.0-or-later
// Commits: what changed between the core's tables and the file, in one transaction; a commit
// that fails is rolled back, and the file is opened anew so that nothing of it can come back.
#include "FileParts.h"
#include "Platform.h"
#include "Sql.h"

namespace TourStore {

using namespace detail;

void TourFile::CheckStillThere() const {
    // Writing on into a file that was deleted or replaced under us would save into nowhere.
    const TourData::platform::FileId now = TourData::platform::IdOf(path_);
    if (now == TourData::platform::FileId{} || now.device != device_ || now.index != inode_)
        throw StoreError("Изменение не сохранено в файле турнира «" + Utf8Name(path_) +
                         "»: файла больше нет на месте (удалён, перемещён или диск отключён). "
                         "Сохраните копию турнира.");
}

void TourFile::Fail(int code) const {
    throw StoreError("Изменение не сохранено в файле турнира «" + Utf8Name(path_) +
                     "»: " + Cause(code) + ".");
}

void TourFile::Commit() {
    const Tournament now = FromCore();
    if (const std::string wrong = Inconsistency(now); !wrong.empty())
        throw StoreError("Изменение не сохранено в файле турнира «" + Utf8Name(path_) +
                         "»: неверные данные: " + wrong + ".");
    if (now == saved_ && settings_ == savedSettings_ && !rewriteNext_) return;
    CheckStillThere();
    try {
        Write(now, rewriteNext_);
    } catch (const SqlFailure& failure) {
        Fail(failure.code);
    }
}

void TourFile::RewriteAll() {
    CheckStillThere();
    try {
        Write(FromCore(), true);
    } catch (const SqlFailure& failure) {
        Fail(failure.code);
    }
}

void TourFile::Write(const Tournament& now, bool whole) {
    using namespace TourData;
    if (!db_) {
        // The connection was lost with an earlier failure: try again.
        try {
            OpenConnection();
            stamp_ = ReadIdentity(db_).stamp;
        } catch (const SqlFailure&) {
            CloseConnection();
            throw;
        }
    }
    const std::string stamp = NewStamp();
    try {
        Statement(Kept("BEGIN IMMEDIATE")).Run();
        // First, so that the journal of every commit holds the file's identity as it was.
        Statement(Kept(NextStamp)).Bind(1, stamp).Bind(2, AsPrevious(stamp_)).Run();
        if (whole) {
            Exec(db_,
                 "DELETE FROM tournament; DELETE FROM players; DELETE FROM lineups; "
                 "DELETE FROM marks; DELETE FROM settings");
        }
        const Tournament& old = saved_;
        if (whole || now.Nteam != old.Nteam || now.Ninte != old.Ninte || now.Nqint != old.Nqint ||
            now.Nques != old.Nques || now.DrawMethod != old.DrawMethod ||
            now.ToursBuilt != old.ToursBuilt || now.CurTour != old.CurTour) {
            Statement(
                Kept("INSERT OR REPLACE INTO tournament VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7)"))
                .Bind(1, now.Nteam)
                .Bind(2, now.Ninte)
                .Bind(3, now.Nqint)
                .Bind(4, now.Nques)
                .Bind(5, now.DrawMethod)
                .Bind(6, now.ToursBuilt)
                .Bind(7, now.CurTour)
                .Run();
        }

        Statement player(Kept("INSERT OR REPLACE INTO players VALUES (?1, ?2, ?3, ?4)"));
        for (std::size_t i = 0; i < now.Players.size(); ++i) {
            // A place changed alone is not written: the reader ranks anew from the marks, and a
            // toggled mark moves many places.
            if (!whole && i < old.Players.size() && now.Players[i].Name == old.Players[i].Name &&
                now.Players[i].T0 == old.Players[i].T0)
                continue;
            player.Bind(1, static_cast<std::int64_t>(i + 1))
                .Bind(2, now.Players[i].Name)
                .Bind(3, now.Players[i].T0)
                .Bind(4, now.Players[i].Place)
                .Run();
        }
        if (!whole && now.Players.size() < old.Players.size())
            Statement(Kept("DELETE FROM players WHERE number > ?1"))
                .Bind(1, static_cast<std::int64_t>(now.Players.size()))
                .Run();

        Statement dropLineup(Kept("DELETE FROM lineups WHERE tour = ?1"));
        Statement seat(Kept("INSERT INTO lineups VALUES (?1, ?2, ?3)"));
        for (int tour = 1; tour <= MaxTours; ++tour) {
            if (!whole && now.Distr[tour] == old.Distr[tour]) continue;
            if (!whole) dropLineup.Bind(1, tour).Run();
            for (int i = 1; i <= MaxPlayers; ++i) {
                if (now.Distr[tour][i] != 0)
                    seat.Bind(1, tour).Bind(2, i).Bind(3, now.Distr[tour][i]).Run();
            }
        }

        Statement mark(Kept("INSERT INTO marks VALUES (?1, ?2)"));
        Statement unmark(Kept("DELETE FROM marks WHERE team = ?1 AND question = ?2"));
        for (int team = 1; team <= MaxTeams; ++team) {
            for (int q = 1; q <= MaxQuestions; ++q) {
                const bool answered = now.Answer[team][q] != 0;
                if (!whole && answered == (old.Answer[team][q] != 0)) continue;
                if (answered) {
                    mark.Bind(1, team).Bind(2, q).Run();
                } else if (!whole) {
                    unmark.Bind(1, team).Bind(2, q).Run();
                }
            }
        }

        Statement setting(Kept("INSERT OR REPLACE INTO settings VALUES (?1, ?2)"));
        for (const auto& [key, value] : settings_) {
            const auto saved = savedSettings_.find(key);
            if (!whole && saved != savedSettings_.end() && saved->second == value) continue;
            setting.BindText(1, key).BindText(2, value).Run();
        }
        Statement(Kept("COMMIT")).Run();
    } catch (const SqlFailure&) {
        // Whatever part was written goes. After a failed write or sync SQLite's own state of the
        // file is not to be trusted: see TakeBack.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        CloseConnection();
        if (!takingBack_) TakeBack();
        throw;
    }
    stamp_ = stamp;
    rewriteNext_ = false;
    saved_ = now;
    savedSettings_ = settings_;
}

void TourFile::TakeBack() {
    // Opening anew plays the journal back should the rollback itself have failed. A commit
    // whose last flush failed (the one after the file was written and synced) may still be in
    // the file: it is overwritten with the last saved state, so the change never comes back.
    takingBack_ = true;
    const auto pending = settings_;
    try {
        OpenConnection();
        const Contents held = ReadChecked(db_);
        stamp_ = held.stamp;
        if (held.tournament != saved_ || held.settings != savedSettings_) {
            rewriteNext_ = true;
            settings_ = savedSettings_;
            Write(saved_, true);
        }
    } catch (const SqlFailure&) {
        CloseConnection();  // tried again by the next commit, which writes the file whole
    } catch (const BadValue&) {
        CloseConnection();
    }
    settings_ = pending;
    takingBack_ = false;
}

}  // namespace TourStore
