// SPDX-License-Identifier: GPL-3.0-or-later
// What a tournament file holds: its schema, exactly, and its rows read and checked.
#include <random>
#include <tuple>

#include "FileParts.h"
#include "Sql.h"

namespace TourStore::detail {

namespace {

// SQLite keeps the text of a CREATE TABLE as written, spacing included, and ReadChecked compares
// that text, so even a cosmetic edit here makes files already written fail the check. A changed
// table needs a new schema version.
constexpr const char* TablesOfVersion1 = R"sql(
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

// Version 2: the file's identity, rewritten by every commit so that every rollback journal
// carries a copy of it (see JudgeCompanions).
constexpr const char* IdentityTable = R"sql(
CREATE TABLE identity (
    id INTEGER PRIMARY KEY CHECK (id = 1), stamp BLOB NOT NULL, previous_stamp BLOB NOT NULL,
    commits INTEGER NOT NULL
) STRICT;
)sql";

// A new identity has no earlier stamp, so a second, unrelated random one fills the previous
// column. Both callers run this inside a transaction, so the table never stays behind without its
// row.
void AddIdentity(sqlite3* db) {
    Exec(db, IdentityTable);
    Statement(db, "INSERT INTO identity VALUES (1, ?1, ?2, 0)")
        .Bind(1, NewStamp())
        .Bind(2, AsPrevious(NewStamp()))
        .Run();
}

using SchemaRows = std::vector<std::tuple<std::string, std::string, std::string, std::string>>;

// Sorted by type and name, so two databases compare equal whatever order their tables were created
// in. The list includes the index SQLite makes itself for the text key of settings.
SchemaRows SchemaOf(sqlite3* db) {
    SchemaRows rows;
    Statement row(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
    while (row.Step()) rows.emplace_back(row.Bytes(0), row.Bytes(1), row.Bytes(2), row.Bytes(3));
    return rows;
}

// The schema a file of `version` has, as SQLite records it, made once in memory.
const SchemaRows& ExpectedSchema(int version) {
    static const std::map<int, SchemaRows> expected = [] {
        std::map<int, SchemaRows> schemas;
        for (int v = 1; v <= TourFile::SchemaVersion; ++v) {
            sqlite3* db = OpenDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            Exec(db, TablesOfVersion1);
            // Version 1 gets the base tables alone, version 2 the identity table too. A further
            // version needs its step here as well as in CreateSchema and UpgradeSchema, or its own
            // files would be refused.
            if (v >= 2) Exec(db, IdentityTable);
            schemas[v] = SchemaOf(db);
            sqlite3_close_v2(db);
        }
        return schemas;
    }();
    // Throws std::out_of_range for a version that was not built, so ReadChecked tests the range
    // first.
    return expected.at(version);
}

// Bounds every number before it is narrowed or used as an index, and throws BadValue at the first
// fault. Rules that span several values are left to Inconsistency.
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
        // Stepping moves the statement off its row, so this test for a second row must follow the
        // reads above.
        if (row.Step()) throw BadValue{"параметры турнира записаны дважды"};
    }
    {
        Statement row(db, "SELECT number, name, start_count, place FROM players ORDER BY number");
        while (row.Step()) {
            const auto number = IntegerIn(row, 0, 1, MaxPlayers, "номер игрока");
            // The number itself is not stored: a player's position in the vector stands for it.
            // With two players loaded the next number must be 3, so 1, 2, 4 is refused at 4. This
            // relies on ORDER BY number.
            if (number != static_cast<std::int64_t>(t.Players.size()) + 1)
                throw BadValue{"игроки записаны не подряд"};
            // The program writes every name as bytes, an empty one included.
            if (row.Type(1) != SQLITE_BLOB)
                throw BadValue{"имя игрока " + std::to_string(number) + " записано не как текст"};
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
            // Team 0 means no team in the tables, and a row that says so is refused. The primary
            // key keeps one row per tour and player, so no row overwrites another and the order of
            // reading does not matter.
            t.Distr[tour][player] = IntegerIn(row, 2, 1, MaxTeams, "номер команды");
        }
    }
    {
        Statement row(db, "SELECT team, question FROM marks");
        while (row.Step()) {
            const auto team = IntegerIn(row, 0, 1, MaxTeams, "номер команды");
            // The row's presence is the mark; the table has no column for a value.
            t.Answer[team][IntegerIn(row, 1, 1, MaxQuestions, "номер вопроса")] = 1;
        }
    }
    return t;
}

// Keys are not interpreted here: one this code does not know is returned like the others.
std::map<std::string, std::string> ReadSettings(sqlite3* db) {
    std::map<std::string, std::string> settings;
    Statement row(db, "SELECT key, value FROM settings");
    while (row.Step()) {
        if (row.Type(0) != SQLITE_TEXT || row.Type(1) != SQLITE_TEXT)
            throw BadValue{"настройка записана не как текст"};
        settings[row.Bytes(0)] = row.Bytes(1);
    }
    return settings;
}

}  // namespace

void CreateSchema(sqlite3* db) {
    Exec(db, TablesOfVersion1);
    AddIdentity(db);
    Exec(db, ("PRAGMA user_version = " + std::to_string(TourFile::SchemaVersion)).c_str());
}

// The single step adds the identity table, which is right only while version 1 is the one older
// version. A later version needs steps chosen by fromVersion, or a file that already has the table
// would fail on creating it again.
void UpgradeSchema(sqlite3* db, int fromVersion) {
    if (fromVersion >= TourFile::SchemaVersion) return;
    // Takes the write lock at once, so a file busy elsewhere fails before anything changes. It
    // stands outside the try because a failed BEGIN leaves nothing to roll back.
    Exec(db, "BEGIN IMMEDIATE");
    try {
        AddIdentity(db);
        Exec(db, ("PRAGMA user_version = " + std::to_string(TourFile::SchemaVersion)).c_str());
        Exec(db, "COMMIT");
    } catch (const SqlFailure&) {
        // Called directly with its result ignored: SQLite may already have rolled back by itself,
        // and an error from here must not replace the one being rethrown.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// The order matters: the version selects the expected schema, and the rows are read only once the
// tables are known to have the expected columns.
Contents ReadChecked(sqlite3* db) {
    Contents contents;
    {
        Statement version(db, "PRAGMA user_version");
        if (!version.Step()) throw SqlFailure{SQLITE_CORRUPT};
        contents.version = static_cast<int>(version.Integer(0));
    }
    if (contents.version < 1 || contents.version > TourFile::SchemaVersion)
        throw BadValue{"неизвестный формат " + std::to_string(contents.version)};
    // Only the tables of the version: a trigger, a view, an index or a column more is a file the
    // program did not write, whatever it would do.
    if (SchemaOf(db) != ExpectedSchema(contents.version))
        throw BadValue{"таблицы файла не те, что пишет программа"};
    {
        Statement check(db, "PRAGMA integrity_check");
        // A sound file gives the single row "ok" and a damaged one gives descriptions of its
        // faults, so the first row decides.
        if (!check.Step() || check.Bytes(0) != "ok") throw SqlFailure{SQLITE_CORRUPT};
    }
    contents.tournament = ReadTournament(db);
    // The places follow from the marks; the column only keeps them for other readers.
    RankByMarks(contents.tournament);
    if (const std::string wrong = Inconsistency(contents.tournament); !wrong.empty())
        throw BadValue{wrong};
    contents.settings = ReadSettings(db);
    if (contents.version >= 2) {
        Statement row(db, "SELECT stamp, previous_stamp, commits FROM identity");
        const bool found = row.Step();
        if (found) contents.stamp = row.Bytes(0);
        // The conditions run left to right: found guards the reads, the length tests come before
        // the first bytes are looked at, and the last Step, which must find no second row, comes
        // after them because it moves off the row.
        if (!found || row.Type(0) != SQLITE_BLOB || row.Type(1) != SQLITE_BLOB ||
            contents.stamp.size() != StampBytes || contents.stamp[0] != 'S' ||
            row.Bytes(1).size() != StampBytes || row.Bytes(1)[0] != 'P' || !row.IsInteger(2) ||
            row.Integer(2) < 0 || row.Step())
            throw BadValue{"неверная запись о самом файле"};
    }
    return contents;
}

// Failure to read is not an error here but gives an empty identity, with which JudgeCompanions
// calls any journal SQLite would play back a stranger.
Identity ReadIdentity(sqlite3* db) {
    Identity identity;
    try {
        {
            Statement size(db, "PRAGMA page_size");
            if (size.Step()) identity.pageSize = static_cast<std::uint32_t>(size.Integer(0));
        }
        Statement page(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'identity'");
        if (!page.Step()) return {};
        // One row with two 17-byte stamps fits on the table's root page, so this is the page
        // number JudgeJournal looks for among a journal's records.
        identity.page = static_cast<std::uint32_t>(page.Integer(0));
        Statement row(db, "SELECT stamp, previous_stamp FROM identity");
        if (row.Step()) {
            identity.stamp = row.Bytes(0);
            identity.previous = row.Bytes(1);
        }
    } catch (const SqlFailure&) {
        return {};
    }
    // JudgeJournal cuts the first byte off the previous stamp and searches pages for both; an
    // empty one would throw there or match any page.
    if (identity.stamp.size() != StampBytes || identity.previous.size() != StampBytes) return {};
    return identity;
}

std::string NewStamp() {
    // Fresh from the system every time: a forked process never repeats its parent's stamps.
    std::random_device random;
    std::string stamp(StampBytes, 'S');
    // Starts at 1 to keep the leading 'S'. The other 16 bytes may be anything, zero included, so a
    // stamp must be handled by length and not as a C string.
    for (std::size_t i = 1; i < StampBytes; ++i) stamp[i] = static_cast<char>(random() & 0xff);
    return stamp;
}

std::string AsPrevious(const std::string& stamp) {
    // A stamp of any other length gives 'P' and 16 zero bytes, so the result always has the 17
    // bytes ReadChecked demands.
    return "P" + (stamp.size() == StampBytes ? stamp.substr(1) : std::string(StampBytes - 1, '\0'));
}

}  // namespace TourStore::detail
