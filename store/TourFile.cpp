// SPDX-License-Identifier: GPL-3.0-or-later
// The tournament file: opening after the checks, creating, and copies. A rollback journal with
// every write synced: when a commit returns, the file alone holds it (see README, "The tournament
// file").
#include <chrono>
#include <cstdlib>

#include "FileParts.h"
#include "Platform.h"
#include "Sql.h"

namespace TourStore {

using namespace detail;

namespace {

std::string OpenRefusal(const std::filesystem::path& file, const std::string& cause) {
    return "Турнир «" + Utf8Name(file) + "» не открыт: " + cause + ".";
}

// A connection closed when it goes out of scope.
struct Database {
    sqlite3* db = nullptr;
    ~Database() { sqlite3_close_v2(db); }
};

// A folder of our own under the system's temporary folder, removed with its contents.
class PrivateFolder {
public:
    PrivateFolder() {
        try {
            path_ = TourData::platform::MakeTemporaryFolder("zelvar-");
        } catch (const std::filesystem::filesystem_error&) {
            throw SqlFailure{SQLITE_CANTOPEN};
        }
    }
    ~PrivateFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The file read on a copy of it in a private folder, with the companions that are its own and
// nothing else: whatever the file holds or lies beside it, the file and its companions stay as
// they are. Returns the companions found beside it.
std::vector<Companion> Trial(const std::filesystem::path& file) {
    PrivateFolder folder;
    const std::filesystem::path copy = folder.Path() / "trial.zelvar";
    std::filesystem::copy_file(file, copy);
    Identity identity;
    {
        // The file alone: its identity, to tell its own companions from strangers.
        Database alone{OpenDatabase(copy, SQLITE_OPEN_READWRITE)};
        identity = ReadIdentity(alone.db);
    }
    std::vector<Companion> companions = JudgeCompanions(file, identity);
    for (const Companion& companion : companions) {
        if (companion.kind != Companion::Kind::Own) continue;
        std::filesystem::path target = copy;
        target += companion.path.native().substr(file.native().size());
        std::filesystem::copy_file(companion.path, target);
    }
    Database trial{OpenDatabase(copy, SQLITE_OPEN_READWRITE)};
    ReadChecked(trial.db);
    return companions;
}

}  // namespace

TourFile::TourFile(std::filesystem::path path) : path_(std::move(path)) {}

TourFile::~TourFile() { CloseConnection(); }

sqlite3_stmt* TourFile::Kept(const char* sql) {
    sqlite3_stmt*& statement = kept_[sql];
    if (!statement)
        Check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
    return statement;
}

void TourFile::OpenConnection() {
    db_ = OpenDatabase(path_, SQLITE_OPEN_READWRITE);
    // Held locked from the first read on: a second program is refused, and the lock goes with
    // the process however it ends.
    Exec(db_, "PRAGMA locking_mode = EXCLUSIVE");
    Exec(db_, "PRAGMA synchronous = FULL");
    Exec(db_, "BEGIN IMMEDIATE");
    Exec(db_, "COMMIT");
}

void TourFile::CloseConnection() {
    for (const auto& [sql, statement] : kept_) sqlite3_finalize(statement);
    kept_.clear();
    // Closing the last connection removes the journal: nothing but the file stays behind.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::unique_ptr<TourFile> TourFile::Open(const std::filesystem::path& file) {
    if (const std::string refusal = HeaderRefusal(file); !refusal.empty())
        throw StoreError(OpenRefusal(file, refusal));
    // Whatever lies beside a file another program works on is that program's.
    if (HeldElsewhere(file)) throw StoreError(OpenRefusal(file, Cause(SQLITE_BUSY)));
    std::unique_ptr<TourFile> opened(new TourFile(file));
    Contents contents;
    try {
        for (const Companion& companion : Trial(file)) {
            if (companion.kind != Companion::Kind::Stranger) continue;
            const std::filesystem::path aside = MoveAside(companion.path);
            if (aside.empty())
                throw StoreError(OpenRefusal(file, "рядом лежит чужой файл «" +
                                                       Utf8Name(companion.path.filename()) +
                                                       "», и его не убрать"));
            opened->notice_ += "Рядом с турниром «" + Utf8Name(file.filename()) + "» лежал файл «" +
                               Utf8Name(companion.path.filename()) +
                               "» от другого файла. Он не применён и переименован в «" +
                               Utf8Name(aside.filename()) + "».\n";
        }
        opened->OpenConnection();
        contents = ReadChecked(opened->db_);
        // A file of version 1 kept a write-ahead log; from now on the file holds everything.
        Exec(opened->db_, "PRAGMA journal_mode = DELETE");
        std::error_code ignored;  // the log's index, of no use to a file without a log
        std::filesystem::remove(WithSuffix(file, "-shm"), ignored);
        if (contents.version < SchemaVersion) {
            UpgradeSchema(opened->db_, contents.version);
            contents.stamp = ReadIdentity(opened->db_).stamp;
        }
    } catch (const SqlFailure& failure) {
        // A table or column of ours missing is a damaged file too.
        const int code = (failure.code & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : failure.code;
        throw StoreError(OpenRefusal(file, Cause(code)));
    } catch (const BadValue& bad) {
        throw StoreError(OpenRefusal(file, "неверные данные: " + bad.what));
    } catch (const UnreadableCompanion& unreadable) {
        throw StoreError(OpenRefusal(file, unreadable.what));
    } catch (const std::filesystem::filesystem_error& error) {
        throw StoreError(OpenRefusal(
            file, "«" + Utf8Name(error.path1().filename()) + "» не читается или не копируется"));
    }
    opened->saved_ = contents.tournament;
    opened->stamp_ = contents.stamp;
    opened->savedSettings_ = opened->settings_ = contents.settings;
    const TourData::platform::FileId id = TourData::platform::IdOf(file);
    opened->device_ = id.device;
    opened->inode_ = id.index;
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
    temporary += ".new-" + std::to_string(TourData::platform::ProcessId());
    std::filesystem::remove(temporary, error);
    {
        TourFile building(temporary);
        try {
            building.db_ = OpenDatabase(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            Exec(building.db_, "PRAGMA synchronous = FULL");
            Exec(building.db_, "BEGIN");
            CreateSchema(building.db_);
            Exec(building.db_,
                 ("PRAGMA application_id = " + std::to_string(ApplicationId)).c_str());
            Exec(building.db_, "COMMIT");
            building.stamp_ = ReadIdentity(building.db_).stamp;
            building.Write(FromCore(), true);
        } catch (const SqlFailure& failure) {
            building.CloseConnection();
            std::filesystem::remove(temporary, error);
            throw refuse(Cause(failure.code));
        }
    }
    // A journal left beside a deleted file would be read into the new one as its own.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        std::filesystem::remove(WithSuffix(file, suffix), error);
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw refuse(error.message());
    }
    SyncFolder(Folder(file));
    return Open(file);
}

std::time_t TourFile::Modified() const {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path_, error);
    if (error) return 0;
    return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
}

void TourFile::Restore() const { ToCore(saved_); }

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
    if (TourData::platform::SameFile(target, path_)) throw refuse("это сам файл турнира");
    if (!db_) throw refuse(Cause(SQLITE_CANTOPEN));
    if (HeldElsewhere(target)) throw refuse(Cause(SQLITE_BUSY));
    std::filesystem::path temporary = target;
    temporary += ".new-" + std::to_string(TourData::platform::ProcessId());
    std::filesystem::remove(temporary, error);
    int code = SQLITE_OK;
    try {
        Database copy{OpenDatabase(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)};
        sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", db_, "main");
        if (!backup) throw SqlFailure{sqlite3_errcode(copy.db)};
        code = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (code != SQLITE_DONE) throw SqlFailure{code};
        Check(sqlite3_errcode(copy.db));
        // Another file: its own identity, so that neither takes the other's journal for its own.
        Statement(copy.db, NextStamp).Bind(1, NewStamp()).Bind(2, AsPrevious(NewStamp())).Run();
        Exec(copy.db, "PRAGMA journal_mode = DELETE");
        code = sqlite3_close_v2(copy.db);
        copy.db = nullptr;
        Check(code);
        code = SQLITE_OK;
    } catch (const SqlFailure& failure) {
        code = failure.code;
    }
    if (code == SQLITE_OK) {
        // Whatever lay beside the file being replaced belongs to it, not to the copy.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::filesystem::path companion = WithSuffix(target, suffix);
            std::filesystem::remove(companion, error);
            if (std::filesystem::exists(std::filesystem::symlink_status(companion, error))) {
                std::filesystem::remove(temporary, error);
                throw refuse("рядом лежит «" + Utf8Name(companion.filename()) +
                             "» от другого файла, и его не убрать");
            }
        }
        error.clear();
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
