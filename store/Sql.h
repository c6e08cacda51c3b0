// SPDX-License-Identifier: GPL-3.0-or-later
// The store's own helpers around the SQLite C interface: failures, prepared statements, values
// read from a file, the operator's words for SQLite's causes. Not part of the store's surface.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace TourStore::detail {

// A refusal of an SQLite step; the caller turns it into a StoreError naming the file.
struct SqlFailure {
    int code;
};

// A value read from a file that the program could not have written, in the operator's words.
struct BadValue {
    std::string what;
};

inline void Check(int code) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) throw SqlFailure{code};
}

inline void Exec(sqlite3* db, const char* sql) {
    Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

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
    int Type(int column) const { return sqlite3_column_type(s_, column); }
    bool IsInteger(int column) const { return Type(column) == SQLITE_INTEGER; }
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

// The integer in `column`, within low..high, or a BadValue naming `what`.
std::int64_t IntegerIn(const Statement& row, int column, std::int64_t low, std::int64_t high,
                       const char* what);

// The cause of an SQLite failure in the operator's language.
std::string Cause(int code);

std::string Utf8Name(const std::filesystem::path& file);
std::filesystem::path Folder(const std::filesystem::path& file);
void SyncFolder(const std::filesystem::path& folder);
std::uint32_t BigEndian(const unsigned char* bytes);

// `file` with `suffix` appended to its name: its companions "-journal" and "-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix);

// Opens `file` for reading and writing with the connection's rules: the file's schema is data,
// never code, and SQLite's failures come with their extended codes.
sqlite3* OpenDatabase(const std::filesystem::path& file, int flags);

}  // namespace TourStore::detail
