// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the tournament file behind TourFile: the schema and what is read from a file, the
// checks of a file's bytes and of the companions SQLite keeps beside it. Not part of the store's
// surface.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TourStore.h"

namespace TourStore::detail {

// Everything a sound file holds, read and checked.
struct Contents {
    Tournament tournament;
    std::map<std::string, std::string> settings;
    int version = 0;
    std::string stamp;  // the file's random stamp (see Identity); empty in a file of version 1
};

// Creates the tables of the current version, in the open transaction.
void CreateSchema(sqlite3* db);
// Brings a sound file of an older version to the current one, in one transaction.
void UpgradeSchema(sqlite3* db, int fromVersion);
// Reads the file whole and checks it: its schema exactly the one of its version, nothing SQLite
// finds damaged, every value one the program could have written, the places ranked from the
// marks. Throws SqlFailure or BadValue.
Contents ReadChecked(sqlite3* db);

// The identity of a file: a random stamp that every commit replaces, the stamp it replaced, and
// the page that holds both; read without trusting the rest of the file, empty when there is none
// to read. A stamp is 'S' and 16 random bytes; kept as the previous one, its 'S' becomes 'P', so
// that one is never found where the other is looked for.
struct Identity {
    std::string stamp, previous;
    std::uint32_t page = 0;
    std::uint32_t pageSize = 0;
};
Identity ReadIdentity(sqlite3* db);
constexpr std::size_t StampBytes = 17;
// A fresh stamp for a commit, a new file or a copy.
std::string NewStamp();
// `stamp` as the previous stamp of the one that replaces it.
std::string AsPrevious(const std::string& stamp);
// The identity's row changed by every commit: the new stamp, the previous one.
constexpr const char* NextStamp =
    "UPDATE identity SET stamp = ?1, previous_stamp = ?2, commits = commits + 1";

// Why the bytes of `file` cannot be a tournament file of ours; empty when they may be.
std::string HeaderRefusal(const std::filesystem::path& file);
// True when the file's header says it keeps its changes in a write-ahead log, as files of
// version 1 did.
bool KeptInLog(const std::filesystem::path& file);

// A companion that cannot be read, so cannot be judged: the file is refused. what names it.
struct UnreadableCompanion {
    std::string what;
};

// A companion SQLite would apply to the file on opening it.
struct Companion {
    enum class Kind : std::uint8_t { Own, Stranger };
    std::filesystem::path path;
    Kind kind;
};
// The companions beside `file` that SQLite would apply to it, each judged by the file's identity.
// Every commit changes the identity's page first, so its journal holds that page as it was: with
// the file's stamp (the file not yet written) or with the stamp the file now keeps as its
// previous one (the file written in part). Any other journal, even one of a copy of the file
// that went its own way, is a stranger. A write-ahead log is the file's own only beside a file
// of version 1, which kept one. Companions SQLite ignores (missing, empty, a journal with a
// zero first byte) are not listed.
std::vector<Companion> JudgeCompanions(const std::filesystem::path& file, const Identity& identity);

// True when another process holds one of SQLite's locks on `file`: a program working on it,
// whose journal must not be touched.
bool HeldElsewhere(const std::filesystem::path& file);

// Moves `companion` aside under a name of its own next to it; the new name, or empty when it
// could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& companion);

}  // namespace TourStore::detail
