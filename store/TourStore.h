// SPDX-License-Identifier: GPL-3.0-or-later
// The tournament file: the core's tables kept in an SQLite database, so that every change the
// operator makes survives a crash or a power cut and the tournament can be carried on later or
// on another computer. Std and sqlite3 only.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TourData.h"

struct sqlite3;
struct sqlite3_stmt;

namespace TourStore {

// Every refusal and every failed save; what() names the file and the cause in Russian, ready to
// be shown to the operator as it stands.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the file keeps: the inputs of the tournament. Everything else in the core's tables
// (team and question scores, question values, ratings, the derived counts) follows from these.
struct Tournament {
    struct Player {
        std::string Name;
        std::uint8_t T0 = 0;
        std::uint8_t Place = 0;  // the standings row, as the marks give it (see RankByMarks)
        bool operator==(const Player&) const = default;
    };
    std::uint8_t Nteam = 0, Ninte = 0, Nqint = 0, Nques = 0, DrawMethod = 0;
    std::uint8_t ToursBuilt = 0, CurTour = 0;
    std::vector<Player> Players;                                     // player k at k - 1
    std::array<TourData::DistrRow, TourData::MaxTours + 1> Distr{};  // [tour][player]
    std::array<std::array<std::uint8_t, TourData::MaxQuestions + 1>, TourData::MaxTeams + 1>
        Answer{};  // [team][question], 0 or 1

    bool operator==(const Tournament&) const = default;
};

// The tournament held in the core's tables now, its places as the marks give them.
Tournament FromCore();
// Sets the players' places to the standings the marks give: by answered questions, then by
// rating, then by player number; the same whatever was ranked before.
void RankByMarks(Tournament& t);
// Replaces the core's tables with `t` and recomputes every figure that follows from it.
void ToCore(const Tournament& t);
// Empty when `t` is one the program could have made; otherwise what is wrong, in Russian.
std::string Inconsistency(const Tournament& t);

// One open tournament file. It is held locked for as long as the object lives, so a second
// running program cannot open it.
class TourFile {
public:
    static constexpr std::int32_t ApplicationId = 0x5A4C5652;  // "ZLVR"
    static constexpr int SchemaVersion = 2;

    // Opens an existing tournament file and reads it whole, leaving the core's tables alone.
    // A file that is not a sound tournament of ours, or that cannot be written, is refused with
    // a StoreError, and neither it nor anything beside it is modified. A journal or log beside
    // the file that belongs to another file is never applied: it is renamed, and Notice() says
    // so. A file of an older version is brought to the current one.
    static std::unique_ptr<TourFile> Open(const std::filesystem::path& file);
    // Creates a new file holding the tournament now in the core's tables; refused when the file
    // exists.
    static std::unique_ptr<TourFile> Create(const std::filesystem::path& file);
    ~TourFile();
    TourFile(const TourFile&) = delete;
    TourFile& operator=(const TourFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // What the operator should be told about the opening (a stranger moved aside), in Russian;
    // empty when there is nothing to tell.
    const std::string& Notice() const { return notice_; }
    // The tournament as the file holds it after the last successful commit.
    const Tournament& Saved() const { return saved_; }
    // When the file last changed.
    std::time_t Modified() const;

    // Puts the saved tournament into the core's tables: after Open, and to take back a change
    // whose commit failed.
    void Restore() const;
    // Writes what differs between the core's tables (and the settings) and the file, in one
    // transaction: a toggled mark writes one row. When it returns, the file alone holds the
    // change (no companion file is needed to read it). On failure throws, and the file keeps the
    // last committed state, also after the program ends.
    void Commit();
    // Writes the whole tournament anew in one transaction.
    void RewriteAll();

    // Small window state kept beside the tournament (the page shown, ...), written by the next
    // commit.
    std::string Setting(const std::string& key) const;
    void SetSetting(const std::string& key, const std::string& value);

    // A consistent copy of the file, made with SQLite's backup, to `target` (replaced whole, with
    // whatever companions of the replaced file lay beside it). The copy has an identity of its own.
    void CopyTo(const std::filesystem::path& target) const;

private:
    explicit TourFile(std::filesystem::path path);
    void OpenConnection();
    void CloseConnection();
    void CheckStillThere() const;
    // Throws the SQLite failure; the transaction is rolled back.
    void Write(const Tournament& now, bool whole);
    // After a failed commit: the file opened anew and made to hold the last saved state again.
    void TakeBack();
    [[noreturn]] void Fail(int code) const;
    // The statements of the commits, prepared once.
    sqlite3_stmt* Kept(const char* sql);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    Tournament saved_;
    std::map<std::string, std::string> settings_, savedSettings_;
    // Which file was opened (volume, file index), to tell when the name points to another one.
    std::uint64_t device_ = 0, inode_ = 0;
    std::map<std::string, sqlite3_stmt*> kept_;
    std::string notice_;
    std::string stamp_;  // the file's stamp after the last commit
    bool takingBack_ = false;
    bool rewriteNext_ = false;  // the file may hold a change taken back: write it whole
};

}  // namespace TourStore
