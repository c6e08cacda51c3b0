// The tournament file on disk: checks before a file is trusted, the schema, commits of what
// changed, and copies.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "TourStore.h"

namespace TourStore {

namespace {

constexpr const char* Schema = R"sql(
CREATE TABLE tournament (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    teams INTEGER NOT NULL, team_size INTEGER NOT NULL, tour_length INTEGER NOT NULL,
    questions INTEGER NOT NULL, draw_method INTEGER NOT NULL,
    tours_built INTEGER NOT NULL, current_tour INTEGER NOT NULL
) STRICT;
CREATE TABLE players (
    number INTEGER PRIMARY KEY, name BLOB NOT NULL, start_count INTEGER NOT NULL,
    place INTEGER NOT NULL
) STRICT;
CREATE TABLE lineups (
    tour INTEGER NOT NULL, player INTEGER NOT NULL, team INTEGER NOT NULL,
    PRIMARY KEY (tour, player)
) WITHOUT ROWID, STRICT;
CREATE TABLE marks (
    team INTEGER NOT NULL, question INTEGER NOT NULL, PRIMARY KEY (team, question)
) WITHOUT ROWID, STRICT;
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL) STRICT;
)sql";

std::string Utf8Name(const std::filesystem::path& file) {
    const std::u8string name = file.u8string();
    return std::string(name.begin(), name.end());
}

std::string OpenRefusal(const std::filesystem::path& file, const std::string& cause) {
    return "Турнир «" + Utf8Name(file) + "» не открыт: " + cause + ".";
}

// The cause of an SQLite failure in the operator's language.
std::string Cause(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "на диске нет места";
        case SQLITE_IOERR:
            return "ошибка записи или чтения диска";
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return "нет права записи";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "файл повреждён";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "турнир открыт в другой запущенной программе";
        case SQLITE_CANTOPEN:
            return "файл не открывается";
        case SQLITE_NOMEM:
            return "не хватает памяти";
        default:
            return std::string("ошибка SQLite: ") + sqlite3_errstr(code);
    }
}

// A refusal of an SQLite step while a file is being opened.
struct SqlFailure {
    int code;
};

void Check(int code) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) throw SqlFailure{code};
}

void Exec(sqlite3* db, const char* sql) { Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr)); }

// A prepared statement: its own, finalized when it goes out of scope, or one kept by the file for
// every commit, made ready for the next use when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : owned_(true) {
        Check(sqlite3_prepare_v2(db, sql, -1, &s_, nullptr));
    }
    explicit Statement(sqlite3_stmt* kept) : s_(kept), owned_(false) {}
    ~Statement() {
        if (owned_) {
            sqlite3_finalize(s_);
        } else {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(s_, index, value));
        return *this;
    }
    Statement& Bind(int index, const std::string& bytes) {
        Check(sqlite3_bind_blob(s_, index, bytes.data(), static_cast<int>(bytes.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindText(int index, const std::string& text) {
        Check(sqlite3_bind_text(s_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        const int code = sqlite3_step(s_);
        Check(code);
        return code == SQLITE_ROW;
    }
    // Runs the statement once and makes it ready for the next bindings.
    void Run() {
        Step();
        Check(sqlite3_reset(s_));
        Check(sqlite3_clear_bindings(s_));
    }
    bool IsInteger(int column) const { return sqlite3_column_type(s_, column) == SQLITE_INTEGER; }
    std::int64_t Integer(int column) const { return sqlite3_column_int64(s_, column); }
    std::string Bytes(int column) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(s_, column));
        return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(s_, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* s_ = nullptr;
    bool owned_;
};

// A value read from the file, within low..high, or a refusal naming what it is.
struct BadValue {
    std::string what;
};

std::int64_t IntegerIn(const Statement& row, int column, std::int64_t low, std::int64_t high,
                       const char* what) {
    if (!row.IsInteger(column) || row.Integer(column) < low || row.Integer(column) > high)
        throw BadValue{std::string(what) + " вне " + std::to_string(low) + ".." +
                       std::to_string(high)};
    return row.Integer(column);
}

Tournament ReadTournament(sqlite3* db) {
    using namespace TourData;
    Tournament t;
    {
        Statement row(db,
                      "SELECT teams, team_size, tour_length, questions, draw_method, tours_built, "
                      "current_tour FROM tournament");
        if (!row.Step()) throw BadValue{"нет параметров турнира"};
        t.Nteam = IntegerIn(row, 0, 0, 255, "число команд");
        t.Ninte = IntegerIn(row, 1, 0, 255, "число игроков в команде");
        t.Nqint = IntegerIn(row, 2, 1, 255, "число вопросов в туре");
        t.Nques = IntegerIn(row, 3, 0, 255, "число вопросов");
        t.DrawMethod = IntegerIn(row, 4, 0, 255, "способ жеребьёвки");
        t.ToursBuilt = IntegerIn(row, 5, 0, MaxTours, "число начатых туров");
        t.CurTour = IntegerIn(row, 6, 0, MaxTours, "показанный тур");
        if (row.Step()) throw BadValue{"параметры турнира записаны дважды"};
    }
    {
        Statement row(db, "SELECT number, name, start_count, place FROM players ORDER BY number");
        while (row.Step()) {
            const auto number = IntegerIn(row, 0, 1, MaxPlayers, "номер игрока");
            if (number != static_cast<std::int64_t>(t.Players.size()) + 1)
                throw BadValue{"игроки записаны не подряд"};
            std::string name = row.Bytes(1);
            if (name.size() > 255) throw BadValue{"имя игрока длиннее 255 байт"};
            t.Players.push_back(
                {std::move(name),
                 static_cast<std::uint8_t>(IntegerIn(row, 2, 0, 255, "начальный счёт")),
                 static_cast<std::uint8_t>(IntegerIn(row, 3, 1, MaxPlayers, "место игрока"))});
        }
    }
    {
        Statement row(db, "SELECT tour, player, team FROM lineups");
        while (row.Step()) {
            const auto tour = IntegerIn(row, 0, 1, MaxTours, "номер тура");
            const auto player = IntegerIn(row, 1, 1, MaxPlayers, "номер игрока");
            t.Distr[tour][player] = IntegerIn(row, 2, 1, MaxTeams, "номер команды");
        }
    }
    {
        Statement row(db, "SELECT team, question FROM marks");
        while (row.Step()) {
            const auto team = IntegerIn(row, 0, 1, MaxTeams, "номер команды");
            t.Answer[team][IntegerIn(row, 1, 1, MaxQuestions, "номер вопроса")] = 1;
        }
    }
    return t;
}

std::map<std::string, std::string> ReadSettings(sqlite3* db) {
    std::map<std::string, std::string> settings;
    Statement row(db, "SELECT key, value FROM settings");
    while (row.Step()) settings[row.Bytes(0)] = row.Bytes(1);
    return settings;
}

std::uint32_t BigEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

bool Writable(const std::filesystem::path& path) {
    struct stat status {};
    // Marked read-only is refused even where the system would let us write (as root).
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & 0222) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

std::filesystem::path Folder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Why the bytes of `file` cannot be a tournament file of ours; empty when they may be.
std::string HeaderRefusal(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return "файл не найден";
    if (!std::filesystem::is_regular_file(status)) return "это не обычный файл";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "файл не читается";
    unsigned char header[100] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (in.gcount() == 0) return "файл пуст, это не файл турнира";
    if (std::string(reinterpret_cast<const char*>(header), 16) !=
        std::string("SQLite format 3", 16))
        return "это не файл турнира";
    if (in.gcount() < static_cast<std::streamsize>(sizeof header)) return "файл обрезан";
    if (BigEndian(header + 68) != static_cast<std::uint32_t>(TourFile::ApplicationId))
        return "это база данных другой программы, а не файл турнира";
    const std::uint32_t version = BigEndian(header + 60);
    if (version > static_cast<std::uint32_t>(TourFile::SchemaVersion))
        return "файл записан более новой версией программы (формат " + std::to_string(version) +
               ", эта версия читает формат " + std::to_string(TourFile::SchemaVersion) + ")";
    if (version < 1) return "это не файл турнира";
    if (!Writable(file)) return "файл только для чтения";
    if (!Writable(Folder(file))) return "папка файла только для чтения";
    return {};
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

TourFile::TourFile(std::filesystem::path path) : path_(std::move(path)) {}

TourFile::~TourFile() {
    for (const auto& [sql, statement] : kept_) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
}

sqlite3_stmt* TourFile::Kept(const char* sql) {
    sqlite3_stmt*& statement = kept_[sql];
    if (!statement)
        Check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
    return statement;
}

void TourFile::OpenConnection() {
    Check(sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr));
    sqlite3_extended_result_codes(db_, 1);
    // Held locked from the first read on, with no shared-memory file: a second program is
    // refused, and the lock goes with the process however it ends.
    Exec(db_, "PRAGMA locking_mode = EXCLUSIVE");
    Exec(db_, "BEGIN IMMEDIATE");
    Exec(db_, "COMMIT");
}

std::unique_ptr<TourFile> TourFile::Open(const std::filesystem::path& file) {
    if (const std::string refusal = HeaderRefusal(file); !refusal.empty())
        throw StoreError(OpenRefusal(file, refusal));
    std::unique_ptr<TourFile> opened(new TourFile(file));
    try {
        opened->OpenConnection();
        {
            Statement check(opened->db_, "PRAGMA quick_check");
            if (!check.Step() || check.Bytes(0) != "ok") throw SqlFailure{SQLITE_CORRUPT};
        }
        opened->saved_ = ReadTournament(opened->db_);
        opened->savedSettings_ = opened->settings_ = ReadSettings(opened->db_);
    } catch (const SqlFailure& failure) {
        // A table or column of ours missing is a damaged file too.
        const int code = (failure.code & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : failure.code;
        throw StoreError(OpenRefusal(file, Cause(code)));
    } catch (const BadValue& bad) {
        throw StoreError(OpenRefusal(file, "неверные данные: " + bad.what));
    }
    if (const std::string wrong = Inconsistency(opened->saved_); !wrong.empty())
        throw StoreError(OpenRefusal(file, "неверные данные: " + wrong));
    try {
        Exec(opened->db_, "PRAGMA synchronous = FULL");
        Exec(opened->db_, "PRAGMA journal_mode = WAL");
    } catch (const SqlFailure& failure) {
        throw StoreError(OpenRefusal(file, Cause(failure.code)));
    }
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0) {
        opened->device_ = status.st_dev;
        opened->inode_ = status.st_ino;
    }
    return opened;
}

std::unique_ptr<TourFile> TourFile::Create(const std::filesystem::path& file) {
    auto refuse = [&file](const std::string& cause) {
        return StoreError("Файл турнира «" + Utf8Name(file) + "» не создан: " + cause + ".");
    };
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        throw refuse("такой файл уже есть");
    if (const std::string wrong = Inconsistency(FromCore()); !wrong.empty())
        throw refuse("неверные данные: " + wrong);

    // Built whole under a temporary name and renamed into place, so a half-made file never
    // carries the tournament's name.
    std::filesystem::path temporary = file;
    temporary += ".new-" + std::to_string(::getpid());
    std::filesystem::remove(temporary, error);
    {
        TourFile building(temporary);
        try {
            Check(sqlite3_open_v2(temporary.c_str(), &building.db_,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
            sqlite3_extended_result_codes(building.db_, 1);
            Exec(building.db_, "PRAGMA synchronous = FULL");
            Exec(building.db_, "BEGIN");
            Exec(building.db_, Schema);
            Exec(building.db_,
                 ("PRAGMA application_id = " + std::to_string(ApplicationId)).c_str());
            Exec(building.db_, ("PRAGMA user_version = " + std::to_string(SchemaVersion)).c_str());
            Exec(building.db_, "COMMIT");
            building.Write(FromCore(), true);
            Exec(building.db_, "PRAGMA journal_mode = WAL");
        } catch (const SqlFailure& failure) {
            sqlite3_close_v2(building.db_);
            building.db_ = nullptr;
            std::filesystem::remove(temporary, error);
            throw refuse(Cause(failure.code));
        }
    }
    // A journal left beside a deleted file would be read into the new one as its own.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path leftover = file;
        leftover += suffix;
        std::filesystem::remove(leftover, error);
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw refuse(error.message());
    }
    SyncFolder(Folder(file));
    return Open(file);
}

std::time_t TourFile::Modified() const {
    std::time_t latest = 0;
    for (const auto& name : {path_.string(), path_.string() + "-wal"}) {
        struct stat status {};
        if (::stat(name.c_str(), &status) == 0) latest = std::max(latest, status.st_mtime);
    }
    return latest;
}

void TourFile::Restore() const { ToCore(saved_); }

void TourFile::CheckStillThere() const {
    // Writing on into a file that was deleted or replaced under us would save into nowhere.
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0 || status.st_dev != device_ || status.st_ino != inode_)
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
    if (now == saved_ && settings_ == savedSettings_) return;
    CheckStillThere();
    try {
        Write(now, false);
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
    try {
        Statement(Kept("BEGIN IMMEDIATE")).Run();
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
            if (!whole && i < old.Players.size() && now.Players[i] == old.Players[i]) continue;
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
        // Whatever part was written goes; the file keeps the last committed state.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    saved_ = now;
    savedSettings_ = settings_;
}

std::string TourFile::Setting(const std::string& key) const {
    const auto found = settings_.find(key);
    return found == settings_.end() ? std::string() : found->second;
}

void TourFile::SetSetting(const std::string& key, const std::string& value) {
    settings_[key] = value;
}

void TourFile::CopyTo(const std::filesystem::path& target) const {
    auto refuse = [&target](const std::string& cause) {
        return StoreError("Копия турнира «" + Utf8Name(target) + "» не записана: " + cause + ".");
    };
    std::error_code error;
    if (std::filesystem::equivalent(target, path_, error)) throw refuse("это сам файл турнира");
    std::filesystem::path temporary = target;
    temporary += ".new-" + std::to_string(::getpid());
    std::filesystem::remove(temporary, error);
    sqlite3* copy = nullptr;
    int code = sqlite3_open_v2(temporary.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               nullptr);
    if (code == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        if (backup) {
            code = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (code == SQLITE_DONE) code = sqlite3_errcode(copy);
        } else {
            code = sqlite3_errcode(copy);
        }
    }
    // The copy is one self-contained file, to be carried away as it is.
    if (code == SQLITE_OK)
        code = sqlite3_exec(copy, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    const int closed = sqlite3_close_v2(copy);
    if (code == SQLITE_OK) code = closed;
    if (code == SQLITE_OK) {
        std::filesystem::rename(temporary, target, error);
        if (!error) {
            SyncFolder(Folder(target));
            return;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw refuse(error ? error.message() : Cause(code));
}

}  // namespace TourStore
