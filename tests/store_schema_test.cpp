// SPDX-License-Identifier: GPL-3.0-or-later
// Files made by hand, as a hostile or careless program could: anything but the exact tables the
// program writes, and content it could never have written, is refused, and the file and what
// lies beside it stay byte for byte as they were.
#include <gtest/gtest.h>

#include "TourStore.h"
#include "largest_tournament.h"
#include "store_support.h"

using TourStore::StoreError;
using TourStore::TourFile;

namespace {

struct Crafted {
    const char* name;
    const char* sql;
    const char* cause;
};

class CraftedFile : public ::testing::TestWithParam<Crafted> {};

TEST_P(CraftedFile, IsRefusedAndLeftAsItWas) {
    TempDir dir;
    const auto file = dir / u8"Турнир.zelvar";
    PlayLargestTournament(11, 5);
    TourFile::Create(file).reset();
    RunSql(file, GetParam().sql);
    // A leftover beside the refused file is left alone too.
    WriteBytes(Beside(file, "-wal"), std::string(4096, 'w'));
    const auto before = FolderBytes(dir.path());
    try {
        TourFile::Open(file);
        FAIL() << "opened";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().cause), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(FolderBytes(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CraftedFile,
    ::testing::Values(
        Crafted{"TriggerThatDropsMarks",
                "CREATE TRIGGER quiet BEFORE INSERT ON marks BEGIN SELECT RAISE(IGNORE); END;",
                "таблицы файла не те"},
        Crafted{"TriggerThatEmptiesMarks",
                "CREATE TRIGGER wipe AFTER INSERT ON players BEGIN DELETE FROM marks; END;",
                "таблицы файла не те"},
        Crafted{"View", "CREATE VIEW everything AS SELECT * FROM marks;", "таблицы файла не те"},
        Crafted{"VirtualTable", "CREATE VIRTUAL TABLE notes USING fts5(text);",
                "таблицы файла не те"},
        Crafted{"ExtraColumn", "ALTER TABLE marks ADD COLUMN note TEXT;", "таблицы файла не те"},
        Crafted{"ExtraIndex", "CREATE INDEX by_name ON players (name);", "таблицы файла не те"},
        Crafted{"ExtraTable", "CREATE TABLE extra (x);", "таблицы файла не те"},
        Crafted{"IdentityMissing", "DROP TABLE identity;", "таблицы файла не те"},
        Crafted{"IdentityShort", "UPDATE identity SET stamp = x'01';", "запись о самом файле"},
        Crafted{"PlayerWithoutTeamInAStartedTour",
                "DELETE FROM lineups WHERE tour = 3 AND player = 5;", "игрок 5 без команды"},
        Crafted{"LastPlayerDroppedFromALaterTour",
                "DELETE FROM lineups WHERE tour = 4 AND player = 210;",
                "игрок 210 без команды в туре 4, хотя играл в туре 3"},
        Crafted{"LineupsMissing", "DELETE FROM lineups WHERE tour = 2;", "нет составов тура 2"},
        Crafted{"MorePlayersThanSeats", "INSERT INTO players VALUES (211, x'41', 0, 211);",
                "больше, чем мест"},
        // The tables' types written around: a number for a name, the schema then put back.
        Crafted{"NameAsNumberBehindTheSchema",
                "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, "
                "') STRICT', ')') WHERE name = 'players'; PRAGMA writable_schema = RESET; "
                "UPDATE players SET name = 42 WHERE number = 4; PRAGMA writable_schema = ON; "
                "UPDATE sqlite_schema SET sql = sql || ' STRICT' WHERE name = 'players';",
                "повреждён"},
        Crafted{"NameAsNumber",
                "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, "
                "'name BLOB NOT NULL', 'name ANY') WHERE name = 'players';",
                "таблицы файла не те"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of the earlier version kept its last changes in a log beside it: they are its own, the
// file is brought to the current version, and from then on it is whole on its own.
TEST(StoreVersions, FileOfVersion1WithItsLogOpensWholeAndIsUpgraded) {
    TempDir dir;
    const auto file = dir / u8"Турнир.zelvar";
    PlayLargestTournament(5, 3);
    TourFile::Create(file).reset();
    RunSql(file,
           "DROP TABLE identity; PRAGMA user_version = 1; DELETE FROM marks WHERE team = 35 "
           "AND question = 9;");
    RunSql(file, "INSERT INTO marks VALUES (35, 9); UPDATE tournament SET current_tour = 2;", true);
    ASSERT_GT(std::filesystem::file_size(Beside(file, "-wal")), 0u);
    {
        auto opened = TourFile::Open(file);
        EXPECT_EQ(opened->Saved().Answer[35][9], 1) << "the log's change is kept";
        EXPECT_EQ(opened->Saved().CurTour, 2);
        EXPECT_EQ(opened->Notice(), "");
    }
    EXPECT_EQ(FolderBytes(dir.path()).size(), 1u) << "only the file stays after closing";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(TourData::platform::Utf8(file).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(version, 0), TourFile::SchemaVersion);
    sqlite3_finalize(version);
    sqlite3_close(db);
    EXPECT_EQ(TourFile::Open(file)->Saved().Answer[35][9], 1);
}

}  // namespace
