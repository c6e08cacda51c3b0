// SPDX-License-Identifier: GPL-3.0-or-later
// What the tournament file's tests share: raw SQL run on a closed file as another program could,
// and every file lying in a folder with its bytes, to show what an opening changed.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "temp_dir.h"

// Runs `sql` on the closed file `file` in rollback journal mode; `log` leaves the change in a
// write-ahead log beside the file instead, as a program killed before its checkpoint would.
inline void RunSql(const std::filesystem::path& file, const std::string& sql, bool log = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(TourData::platform::Utf8(file).c_str(), &db), SQLITE_OK);
    if (log) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    const std::string mode = log ? "PRAGMA journal_mode = WAL;" : "PRAGMA journal_mode = DELETE;";
    const int code = sqlite3_exec(db, (mode + sql).c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << (error ? error : "") << " in " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// Every file in `folder` by name, with its bytes.
inline std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[TourData::platform::Utf8(entry.path().filename())] = ReadBytes(entry.path());
    return files;
}
