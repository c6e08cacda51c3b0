// SPDX-License-Identifier: GPL-3.0-or-later
// The store's helpers around SQLite and the file system.
#include "Sql.h"

#include "Platform.h"

namespace TourStore::detail {

// Both bounds are allowed values. The type is tested before the value, and callers depend on the
// range when they narrow the result or index with it. Tour 27 against 1..26 throws "номер тура вне
// 1..26".
std::int64_t IntegerIn(const Statement& row, int column, std::int64_t low, std::int64_t high,
                       const char* what) {
    if (!row.IsInteger(column) || row.Integer(column) < low || row.Integer(column) > high)
        throw BadValue{std::string(what) + " вне " + std::to_string(low) + ".." +
                       std::to_string(high)};
    return row.Integer(column);
}

std::string Cause(int code) {
    // OpenDatabase turns on extended codes, whose low byte is the primary one: SQLITE_IOERR_WRITE
    // is 778, and 778 & 0xff is 10, SQLITE_IOERR. Without the mask such codes would fall to the
    // default.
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

std::string Utf8Name(const std::filesystem::path& file) { return TourData::platform::Utf8(file); }

std::filesystem::path Folder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, which names no folder; "." stands for the working
    // directory.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

void SyncFolder(const std::filesystem::path& folder) { TourData::platform::SyncFolder(folder); }

std::uint32_t BigEndian(const unsigned char* bytes) {
    // Widened before the shift, since a byte of 128 or more shifted by 24 would not fit a signed
    // int. Bytes 0, 0, 16, 0 give 4096.
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path companion = file;
    // Appends to the whole name and keeps the extension, as SQLite does: cup.zelvar becomes
    // cup.zelvar-wal.
    companion += suffix;
    return companion;
}

sqlite3* OpenDatabase(const std::filesystem::path& file, int flags) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(Utf8Name(file).c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed;
        // closing a null one does nothing.
        sqlite3_close_v2(db);
        throw SqlFailure{code};
    }
    sqlite3_extended_result_codes(db, 1);
    // A file could carry triggers, views or functions in its schema: none of it may run here.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    return db;
}

}  // namespace TourStore::detail
