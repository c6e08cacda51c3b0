// SPDX-License-Identifier: GPL-3.0-or-later
// The tournament core: one tournament per process, kept in the module-level
// tables below. Tables are indexed from 1; index 0 is unused.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace TourData {

constexpr int MaxTeams = 35, MaxTours = 26, MaxPlayers = 255, MaxQuestions = 255;
constexpr std::size_t MaxNameBytes = 255;

struct TPlayer {
    std::string Name;  // UTF-8, at most 255 bytes
    std::uint8_t Place = 0, Sum = 0, T0 = 0;
    std::uint16_t R = 0;
};
using DistrRow = std::array<std::uint8_t, MaxPlayers + 1>;  // [player] -> team, 0 = none

// parameters and counters
extern std::uint8_t Nteam, Ninte, Nplayers, Nqint, Nques, Ntour, Nlong, CurTour, ToursBuilt;
extern std::int16_t Ndummy;
// How StartNextTour draws: BestDistribution (the best of 5000 random line-ups),
// SearchDistribution (a search that avoids repeats) or PlannedDistribution (a schedule planned
// for the whole tournament). Open to change between tours.
constexpr std::uint8_t DrawBestOfRandom = 0, DrawSearch = 1, DrawPlanned = 2;
extern std::uint8_t DrawMethod;

// tables
extern std::array<DistrRow, MaxTours + 1> Distr;                                 // [tour][player]
extern std::array<std::array<std::uint8_t, MaxTours + 1>, MaxTeams + 1> TourS;   // [team][tour]
extern std::array<std::array<std::uint16_t, MaxTours + 1>, MaxTeams + 1> TourR;  // [team][tour]
extern std::array<std::array<std::uint8_t, MaxQuestions + 1>, MaxTeams + 1>
    Answer;                                                // [team][question]
extern std::array<std::uint8_t, MaxQuestions + 1> QValue;  // [question]
extern std::array<TPlayer, MaxPlayers + 1> Players;        // [player]

// state, parameters, numbering, registration
void InitData();
void SeedRandom(std::uint64_t seed);
void CalcDummies();   // Ndummy from Nteam, Ninte, Nplayers
void CalcTours();     // Ntour and Nlong from Nques and Nqint
bool DummiesValid();  // the seat rule
bool ToursValid();    // the tour rule
bool IsLongTour(int tour);
int TourLength(int tour);  // Nqint, or Nqint + 1 in a long tour
int QuestionsBefore(int tour);
std::uint16_t QuestionIndex(int tour, int k);
char MarkChar(int team, int q);
// A name as the tables keep it: every byte below 32 (line breaks, tabs, NUL) becomes a space, a
// byte that starts no valid UTF-8 character becomes U+FFFD, and the name is cut to MaxNameBytes
// before the first character that would not fit whole. RegisterPlayer and UpdatePlayer store
// names through it.
std::string CleanName(std::string_view name);
bool RegisterPlayer(const std::string& name,
                    std::uint8_t t0);  // false, and nothing changes, when full
void UpdatePlayer(int k, const std::string& name, std::uint8_t t0);

// the draw
void RandomDistribution(DistrRow& row);
std::uint32_t DistributionCost(int tour, const DistrRow& row);
void BestDistribution(int tour, DistrRow& row);
// The line-up with the fewest pairs at the highest earlier meeting count, then at each lower count
// down to second meetings (team 0 is no meeting); then the short teams' seats go to the players
// with the fewest so far. Found by a search whose work is bounded by a count: the same seed and
// tables give the same line-up on any machine.
void SearchDistribution(int tour, DistrRow& row);
// The line-up of a schedule planned over the seats (Nteam x Ninte) for the tournament's tours, in
// which no two seats share a team twice for as many tours as the plan reaches: tour 1 is drawn at
// random and puts the players on the seats, players registered later take the seats it left empty
// (chosen so that no two of them share a team in the first tours). When the tour does not fit the
// plan, its line-up is mended by the search's moves, and the search's own line-up is taken when
// that has fewer pairs at the highest meeting count; after the plan's last tour, the search draws.
// The same seed and tables give the same line-up on any machine.
void PlannedDistribution(int tour, DistrRow& row);
// The tours of the plan for a field: made on the first call for these figures and kept (the
// draw's own call from tour 2 on then finds it). Safe to call from another thread while the
// tables change, so that a window makes it in the background; tour 1 never needs it.
int PlannedTours(int teams, int perTeam, int tours);
// Whether the plan for these figures is made and kept; never waits, and false while one is being
// made.
bool PlanMade(int teams, int perTeam, int tours);
void StartNextTour();
bool LastTourUnmarked();  // a tour is started and no answer of the last one is marked
bool UndoLastTour();      // takes the last tour back while LastTourUnmarked(); false otherwise

// scoring and ranking
void ToggleAnswer(int team, int tour, int k);
void TeamTourScore(int team, int tour);
void SumAnswers();
void SumRatings();
void RankPlayers();
void BestToFront(std::uint8_t* members, int n);

// files: a failure throws an exception derived from std::exception whose what() names the file
// and the cause
void ParsePlayerLine(std::string& line, std::uint8_t& t0);
// How a player file was read: as UTF-8 or, when it is not valid UTF-8, as Windows-1251 (the
// Russian code page such lists are often saved in).
enum class FileEncoding : std::uint8_t { Utf8, Windows1251 };
FileEncoding LoadPlayerFile(const std::filesystem::path& file);
void WriteResultsHtml(const std::filesystem::path& dir = ".");  // dir/"tmp.html"
void WriteResultsCsv(const std::filesystem::path& dir = ".");   // dir/"out.csv"
void WriteStatistics(const std::filesystem::path& dir = ".");   // dir/"analys.txt"

}  // namespace TourData

namespace TourData {

// Players equal in Sum and R share a place: the first and the last place of their tie, in the
// order RankPlayers gave (a player alone in his tie has First == Last). Index: player.
struct TPlaceRange {
    std::uint8_t First = 0, Last = 0;
};
std::array<TPlaceRange, MaxPlayers + 1> SharedPlaces();
// "7", or "1–24" (an en dash) for a tie.
std::string PlaceText(TPlaceRange range);

}  // namespace TourData
