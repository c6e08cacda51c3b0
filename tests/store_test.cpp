// SPDX-License-Identifier: GPL-3.0-or-later
// The tournament file: every table back after close and reopen, files refused untouched, a
// second program refused, a full disk or a vanished file reported with the file as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <functional>

#include "TourStore.h"
#include "largest_tournament.h"
#include "temp_dir.h"

using namespace TourData;
using TourStore::StoreError;
using TourStore::TourFile;

namespace {

// Every table and counter of the core, figures derived from the inputs included.
struct CoreState {
    // These are byte-sized counters, so PrintTo puts a unary plus before each one; without it the
    // stream would print a character instead of a number.
    std::uint8_t nteam, ninte, nplayers, nqint, nques, ntour, nlong, curTour, toursBuilt, draw;
    std::int16_t ndummy;
    std::vector<std::tuple<std::string, int, int, int, int>> players;
    decltype(Distr) distr;
    decltype(TourS) tourS;
    decltype(TourR) tourR;
    decltype(Answer) answer;
    // Values of questions 1 to Nques, shifted down so that question 1 sits at index 0. Empty until
    // a tour is built.
    std::vector<int> qvalue;
    bool operator==(const CoreState&) const = default;
};

// Names the parts that differ, for a readable failure.
void PrintTo(const CoreState& s, std::ostream* out) {
    *out << "teams " << +s.nteam << " size " << +s.ninte << " players " << +s.nplayers
         << " questions " << +s.nques << "/" << +s.nqint << " tours " << +s.ntour << "/" << +s.nlong
         << " shown " << +s.curTour << " built " << +s.toursBuilt << " draw " << +s.draw
         << " dummies " << s.ndummy << " hashes of the tables";
    // Hashes the raw bytes of a table to keep a failure message short. This serves the printout
    // alone: equality compares the tables themselves, so a hash collision cannot hide a
    // difference.
    auto hash = [out](const auto& table) {
        *out << ' '
             << std::hash<std::string_view>{}(
                    std::string_view(reinterpret_cast<const char*>(&table), sizeof table));
    };
    hash(s.distr);
    hash(s.tourS);
    hash(s.tourR);
    hash(s.answer);
    *out << " values";
    for (int v : s.qvalue) *out << ' ' << v;
    for (const auto& [name, place, sum, t0, r] : s.players)
        *out << "\n  " << name.size() << "B place " << place << " sum " << sum << " t0 " << t0
             << " r " << r;
}

// Copies the globals by value, so a snapshot outlives InitData and Restore and can be compared
// with the core afterwards.
CoreState TakeCore() {
    // The initialisers follow the order in which CoreState declares its fields. The two empty
    // braces are players and qvalue, filled below.
    CoreState s{Nteam,      Ninte,  Nplayers, Nqint, Nques, Ntour, Nlong,  CurTour, ToursBuilt,
                DrawMethod, Ndummy, {},       Distr, TourS, TourR, Answer, {}};
    // Players are numbered from 1. The counter is an int because a byte would wrap and loop for
    // ever with 255 players.
    for (int i = 1; i <= Nplayers; ++i) {
        const TPlayer& p = Players[i];
        s.players.emplace_back(p.Name, p.Place, p.Sum, p.T0, p.R);
    }
    // Slot 0 is skipped: with Nques = 13 the range runs from begin + 1 up to but not including
    // begin + 14, which is 13 values. Before the first tour the values are left out of the
    // comparison.
    if (ToursBuilt > 0) s.qvalue.assign(QValue.begin() + 1, QValue.begin() + Nques + 1);
    return s;
}

// The scores and totals, as the window works them out before it shows them.
void Refigure() {
    // Before the first tour this loop does nothing, but the sums and the ranking below still run,
    // so the derived figures are renewed in either case.
    for (int tour = 1; tour <= ToursBuilt; ++tour) {
        for (int team = 1; team <= Nteam; ++team) TeamTourScore(team, tour);
    }
    SumAnswers();
    SumRatings();
    RankPlayers();
}

// Runs raw SQL on a closed tournament file, as another program or a damaged disk could.
void Tamper(const std::filesystem::path& file, const std::string& sql) {
    // sqlite3_open takes a UTF-8 name and creates the file if it is missing; the
    // OtherProgramsDatabase case relies on that to get a database of its own.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(TourData::platform::Utf8(file).c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // Journal mode DELETE makes the change land in the main file and leaves no journal or log
    // beside it. The refusal test reads that one file's bytes, so all of the damage has to be in
    // it.
    const int code =
        sqlite3_exec(db, ("PRAGMA journal_mode = DELETE;" + sql).c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << (error ? error : "");
    // On success error is still null, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Every test starts with an empty core and its own folder. A TourFile local to a test body is
// closed before dir is destroyed, so the folder is removed with no tournament file open in it.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { InitData(); }
    // The Cyrillic name makes every test pass a non-ASCII path through the store and SQLite as
    // well.
    std::filesystem::path File() const { return dir / u8"Турнир.zelvar"; }
    TempDir dir;
};

TEST_F(StoreTest, EveryTableBackAfterCloseAndReopen) {
    PlayLargestTournament(7);
    UpdatePlayer(5, "", 0);    // an empty name is a player too
    DrawMethod = DrawPlanned;  // the newest kind of draw is kept too
    const CoreState played = TakeCore();
    {
        auto file = TourFile::Create(File());
        // Set after Create and not followed by a Commit, so closing has to drop it: the last check
        // of this test expects an empty string.
        file->SetSetting("page", "3");
    }
    // Wipes the core, so that a match with the snapshot can come from the file alone.
    InitData();
    auto file = TourFile::Open(File());
    EXPECT_EQ(TakeCore().nplayers, 0) << "opening alone leaves the core's tables alone";
    file->Restore();
    EXPECT_EQ(TakeCore(), played);
    EXPECT_EQ(file->Setting("page"), "");  // settings are written by the next commit
}

TEST_F(StoreTest, CommitsKeepEveryKindOfChange) {
    auto file = TourFile::Create(File());
    // The steps build on each other and must keep their order: teams and sizes come before
    // players, players before tours, tours before answers. The first and third toggles have the
    // same arguments, so a mark is set, another is added, and the first is taken back.
    std::vector<std::function<void()>> changes = {
        [] { Nteam = 2, CalcDummies(); },
        [] { Ninte = 4, CalcDummies(); },
        [] {
            // Seven players for 2 teams of 4 leave one of the 8 seats free, so the file also has
            // to keep a dummy count other than zero.
            for (int i = 1; i <= 7; ++i) RegisterPlayer("Игрок " + std::to_string(i), i);
            CalcDummies();
        },
        [] { UpdatePlayer(3, "Петров", 40); },
        [] { Nques = 13, Nqint = 6, CalcTours(); },
        [] { DrawMethod = DrawSearch; },
        [] { StartNextTour(); },
        [] { StartNextTour(); },
        [] { UndoLastTour(); },
        [] { ToggleAnswer(2, 1, 3); },
        [] { ToggleAnswer(1, 1, 3); },
        [] { ToggleAnswer(2, 1, 3); },
        [] { StartNextTour(), CurTour = 2; },
        [] { RegisterPlayer("Поздний", 0), CalcDummies(); },
        [] { SumAnswers(), SumRatings(), RankPlayers(); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        // Brings the scores and ranking up to date before the snapshot. Nothing refigures them
        // after Restore below, so Restore itself has to bring back the derived figures too.
        Refigure();
        file->SetSetting("step", std::to_string(i));
        file->Commit();
        const CoreState now = TakeCore();
        // Closes the file before it is opened again. The next change is then made on the restored
        // state, so an error in one round carries into the following ones.
        file.reset();
        InitData();
        file = TourFile::Open(File());
        file->Restore();
        EXPECT_EQ(TakeCore(), now) << "after change " << i;
        EXPECT_EQ(file->Setting("step"), std::to_string(i));
    }
}

TEST_F(StoreTest, AToggleWritesOnlyItsMark) {
    PlayLargestTournament(3);
    // The whole tournament is in the file from Create on, which leaves each commit below nothing
    // but the toggle to write.
    auto file = TourFile::Create(File());
    // The journal keeps the pages a commit changes: the file's identity, the mark's page and
    // perhaps a neighbour or the first page.
    const auto journal = Beside(File(), "-journal");
    // The size of an SQLite rollback journal: a header padded to 4096 bytes, then for each page
    // its number (4), its old content (4096) and a checksum (4). That makes 4096 + 3 * 4104 =
    // 16408 bytes.
    const auto headerAndThreePages = 4096 + 3 * (4 + 4096 + 4);
    // The same toggle twice: one round adds the mark and the other removes it, and both must stay
    // small.
    for (int i = 0; i < 2; ++i) {
        ToggleAnswer(1, 26, 1);
        const std::string before = ReadBytes(File());
        file->Commit();
        const std::string after = ReadBytes(File());
        int changed = 0;
        // Compares the file page by page. A page added right at the old end is compared with
        // nothing and so counts as changed.
        for (std::size_t at = 0; at < after.size(); at += 4096)
            changed += after.compare(at, 4096, before, at, 4096) != 0;
        EXPECT_LE(changed, 3);
        // file_size throws if the file is missing, so this also requires the journal to stay in
        // place after a commit.
        EXPECT_LE(std::filesystem::file_size(journal), headerAndThreePages);
    }
    const std::string before = ReadBytes(File());
    file->Commit();  // nothing changed: nothing written
    EXPECT_EQ(ReadBytes(File()), before);
}

// One way to spoil a valid, closed tournament file. The name becomes part of the test's name, so
// it must be letters, digits or underscores; cause is a piece of text the error message must
// contain.
struct Refusal {
    const char* name;
    std::function<void(const std::filesystem::path&)> spoil;
    const char* cause;
};

class StoreRefusal : public StoreTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StoreRefusal, NamesTheFileAndLeavesItAsItWas) {
#ifdef _WIN32
    // Wrapped in std::string because comparing two char pointers with == would compare addresses,
    // not text.
    if (std::string(GetParam().name) == "ReadOnlyFolder")
        GTEST_SKIP() << "a folder's read-only mark does not stop writing into it on Windows";
#endif
    PlayLargestTournament(11, 5);
    TourFile::Create(File()).reset();
    GetParam().spoil(File());
    // Read after the spoiling: the file must stay exactly as Open found it, damage included.
    const std::string bytes = ReadBytes(File());
    InitData();
    // Puts something other than the file's tournament into the core, so that a failed opening
    // which touched the tables would show up against this snapshot.
    RegisterPlayer("В окне", 1);
    const CoreState shown = TakeCore();

    try {
        TourFile::Open(File());
        FAIL() << "opened";
    } catch (const StoreError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(TourData::platform::Utf8(File().filename())), std::string::npos)
            << text;
        EXPECT_NE(text.find(GetParam().cause), std::string::npos) << text;
    }
    EXPECT_EQ(ReadBytes(File()), bytes);
    EXPECT_FALSE(std::filesystem::exists(Beside(File(), "-wal")));
    EXPECT_EQ(TakeCore(), shown);
    // Undoes the ReadOnlyFolder case. TempDir could not delete the file from a read-only folder,
    // and it ignores that error, so the folder would be left behind.
    std::filesystem::permissions(File().parent_path(), std::filesystem::perms(0755));
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoreRefusal,
    ::testing::Values(
        Refusal{"Text", [](auto& f) { WriteBytes(f, "Иванов 12\nПетров\n"); }, "не файл турнира"},
        Refusal{"Empty", [](auto& f) { WriteBytes(f, ""); }, "пуст"},
        Refusal{"OtherProgramsDatabase",
                [](auto& f) {
                    // The tournament file goes first, so that Tamper starts a new database with
                    // none of the store's tables or markings.
                    std::filesystem::remove(f);
                    Tamper(f, "CREATE TABLE notes (text); INSERT INTO notes VALUES ('x');");
                },
                "другой программы"},
        Refusal{"NewerVersion", [](auto& f) { Tamper(f, "PRAGMA user_version = 3;"); },
                "более новой версией"},
        Refusal{"Truncated",
                [](auto& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); },
                "повреждён"},
        Refusal{"Overwritten",
                [](auto& f) {
                    std::string bytes = ReadBytes(f);
                    // Starts at 4096 to leave the first page, with SQLite's header, intact. The
                    // file still looks like a database, and the damage has to be found in the
                    // pages after it.
                    for (std::size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = '\x5a';
                    WriteBytes(f, bytes);
                },
                "повреждён"},
        Refusal{"TableMissing", [](auto& f) { Tamper(f, "DROP TABLE marks;"); }, "таблицы"},
        Refusal{"Team99",
                [](auto& f) { Tamper(f, "UPDATE lineups SET team = 99 WHERE player = 7;"); },
                "номер команды вне 1..35"},
        Refusal{"TeamBeyondTheTeams",
                [](auto& f) { Tamper(f, "UPDATE tournament SET teams = 20;"); }, "команда"},
        Refusal{"TeamOverfull",
                [](auto& f) {
                    // Puts players 1 to 19 of tour 2 into team 1, far over the 6 a team may have,
                    // while every team number stays within its range.
                    Tamper(f, "UPDATE lineups SET team = 1 WHERE tour = 2 AND player < 20;");
                },
                "больше 6 игроков"},
        Refusal{"Players300",
                [](auto& f) {
                    // Numbers carry on from the 210 players of 35 teams of 6, so the numbering has
                    // no gap and the rows from 256 to 300 are what is wrong.
                    Tamper(f,
                           "WITH RECURSIVE n(i) AS (SELECT 211 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 300) INSERT INTO players SELECT i, x'41', 0, i FROM n;");
                },
                "номер игрока вне 1..255"},
        Refusal{"NameWithALineBreak",
                [](auto& f) { Tamper(f, "UPDATE players SET name = x'410a42' WHERE number = 3;"); },
                "недопустимые знаки"},
        Refusal{"PlayersWithAGap",
                [](auto& f) { Tamper(f, "DELETE FROM players WHERE number = 9;"); }, "не подряд"},
        Refusal{"MarkOfATourNotStarted",
                [](auto& f) { Tamper(f, "INSERT INTO marks VALUES (3, 40);"); }, "вне сыгранных"},
        Refusal{"TextForANumber",
                [](auto& f) {
                    // A STRICT table rejects text in a number column, so the word is first cut
                    // from the stored schema. Each step is a separate Tamper call because a new
                    // connection reads the schema afresh.
                    Tamper(f,
                           "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
                           "replace(sql, ') STRICT', ')') WHERE name = 'tournament';");
                    Tamper(f, "UPDATE tournament SET teams = 'много';");
                    // Puts STRICT back, so the table's definition reads as before and the text
                    // value is the one thing out of place.
                    Tamper(f,
                           "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = sql || "
                           "' STRICT' WHERE name = 'tournament';");
                },
                "повреждён"},
        Refusal{"MoreToursThanTheParameters",
                [](auto& f) { Tamper(f, "UPDATE tournament SET tours_built = 27;"); },
                "число начатых туров"},
        Refusal{"NoParameters", [](auto& f) { Tamper(f, "DELETE FROM tournament;"); },
                "нет параметров"},
        Refusal{"Questions200",
                [](auto& f) { Tamper(f, "UPDATE tournament SET questions = 200;"); },
                "число вопросов 200"},
        Refusal{"ReadOnlyFile",
                [](auto& f) { std::filesystem::permissions(f, std::filesystem::perms(0444)); },
                "только для чтения"},
        Refusal{"ReadOnlyFolder",
                [](auto& f) {
                    // The file itself stays writable, but its folder can take no new files, such
                    // as the journal SQLite needs beside a database.
                    std::filesystem::permissions(f.parent_path(), std::filesystem::perms(0555));
                },
                "папка файла только для чтения"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, MissingFileIsNotOpenedButCreated) {
    EXPECT_THROW(TourFile::Open(File()), StoreError);
    EXPECT_FALSE(std::filesystem::exists(File()));
    // The temporary TourFile is closed at the end of this statement, so the second Create meets a
    // file that exists but is not held open.
    TourFile::Create(File());
    EXPECT_THROW(TourFile::Create(File()), StoreError) << "an existing file is never replaced";
}

TEST_F(StoreTest, SecondProgramRefusedWhileTheFirstHoldsTheFile) {
    PlayLargestTournament(5, 2);
    auto file = TourFile::Create(File());
    // 0: refused as held by another program, 1: opened, 2: refused for another cause.
    auto secondOpening = [this] {
        // The result doubles as the child's exit status, which is why the three outcomes are small
        // numbers and the wanted one is 0.
        try {
            TourFile::Open(File());
        } catch (const StoreError& error) {
            return std::string(error.what()).find("другой запущенной программе") !=
                           std::string::npos
                       ? 0
                       : 2;
        }
        return 1;
    };
#ifdef _WIN32
    // Windows' locks belong to a handle: a second opening in this process meets the first's.
    EXPECT_EQ(secondOpening(), 0);
#else
    // POSIX locks belong to a process: the second program is a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips destructors and exit handlers. Otherwise the child would go on with the tests
    // and delete the temporary folder the parent is still using.
    if (child == 0) ::_exit(secondOpening());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after a normal exit, so a child killed by a signal has to
    // fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
    // The first program carries on saving.
    ToggleAnswer(1, 1, 1);
    EXPECT_NO_THROW(file->Commit());
    file.reset();
    EXPECT_NO_THROW(TourFile::Open(File())) << "free again once the first one closed it";
}

TEST_F(StoreTest, FullDiskKeepsTheLastCommittedStateAndRecovers) {
#ifdef _WIN32
    GTEST_SKIP() << "a full disk is made with RLIMIT_FSIZE (POSIX); store_sync_test fails writes "
                    "on every system";
#else
    PlayLargestTournament(9, 10);
    auto file = TourFile::Create(File());
    const CoreState committed = TakeCore();
    const auto wal = Beside(File(), "-wal");
    // Room for a few pages more in the journal, where every commit writes first.
    const auto limit = (std::filesystem::exists(wal) ? std::filesystem::file_size(wal) : 0) + 16384;

    // Every name to its longest: far more than the limit lets through.
    for (int i = 1; i <= Nplayers; ++i) UpdatePlayer(i, std::string(255, 'a' + i % 26), 0);
    // By default SIGXFSZ kills a process that writes past the limit. Ignored, the write fails with
    // an error instead, which SQLite can report to the store.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Just the soft limit is lowered. An unprivileged process may not raise its hard limit again,
    // and the test needs the room back below.
    rlimit tight = old;
    tight.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    try {
        file->Commit();
        // ADD_FAILURE does not leave the function as FAIL would, so the limit and the signal
        // handler below are put back even when this check fails.
        ADD_FAILURE() << "saved past the limit";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("не сохранено"), std::string::npos);
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    // The long names are still in the core after the failed commit; reading the file again brings
    // back the last saved state.
    file->Restore();
    EXPECT_EQ(TakeCore(), committed) << "the change taken back";
    // With room again the next change is saved.
    ToggleAnswer(2, 10, 1);
    Refigure();
    file->Commit();
    const CoreState later = TakeCore();
    file.reset();
    InitData();
    // The file is closed again at the end of this statement, while the restored tables stay in the
    // core for the comparison.
    TourFile::Open(File())->Restore();
    EXPECT_EQ(TakeCore(), later);
#endif
}

TEST_F(StoreTest, FileGoneIsReportedNotSavedIntoNowhere) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows lets no one delete or replace a file the program holds open";
#endif
    auto file = TourFile::Create(File());
    // POSIX removes the name but keeps the data while the file is open, so writes to it could
    // still succeed. The store has to notice for itself that the file is gone.
    std::filesystem::remove(File());
    RegisterPlayer("Иванов", 0);
    try {
        file->Commit();
        FAIL() << "saved into a deleted file";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("файла больше нет"), std::string::npos);
    }
    // What was committed can still be carried away as a copy.
    const auto copy = dir / "copy.zelvar";
    file->CopyTo(copy);
    file.reset();
    // The file was created before the player was registered and the commit failed, so the copy
    // holds no players.
    EXPECT_EQ(TourFile::Open(copy)->Saved().Players.size(), 0u);
}

TEST_F(StoreTest, CopyIsTheWholeTournamentInOneFile) {
    PlayLargestTournament(13, 8);
    auto file = TourFile::Create(File());
    // Made after Create, so the copy must contain the latest commit and not just the state the
    // file began with.
    ToggleAnswer(5, 8, 2);
    file->SetSetting("page", "9");
    file->Commit();
    const TourStore::Tournament saved = file->Saved();
    const auto copy = dir / "flash" / u8"копия.zelvar";
    std::filesystem::create_directory(copy.parent_path());
    file->CopyTo(copy);
    EXPECT_FALSE(std::filesystem::exists(Beside(copy, "-wal")));
    // The tournament's own file is refused as the target of a copy.
    EXPECT_THROW(file->CopyTo(File()), StoreError);
    // The original is closed first, so the copy has to open and read correctly on its own.
    file.reset();
    auto opened = TourFile::Open(copy);
    EXPECT_EQ(opened->Saved(), saved);
    EXPECT_EQ(opened->Setting("page"), "9");
}

}  // namespace
