// SPDX-License-Identifier: GPL-3.0-or-later
// The three draws side by side over whole 26-tour tournaments: how many tours pass before a pair
// meets again, how often team-mates meet again, how fairly the short teams' seats are shared, and
// what a draw costs; the planned draw also with 10 % of the players joining before tours 2 and 3.
// Prints a Markdown table, then each goal with the seeds that meet it.
//
//   bench_quality [seeds [search|planned]]  (10 seeds by default; or one draw only)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "TourData.h"

using namespace TourData;

namespace {

struct Field {
    const char* name;
    int teams, perTeam, players;
};

// The order matters: Goal::field, PlannedFree, PlannedFreeLate and the index 5 in main all refer
// to positions in this table. Where teams × perTeam exceeds players, the difference is the number
// of short seats: 10 × 6 - 58 = 2.
const Field Fields[] = {
    {"24 (6 × 4)", 6, 4, 24},     {"32 (8 × 4)", 8, 4, 32},     {"36 (6 × 6)", 6, 6, 36},
    {"48 (12 × 4)", 12, 4, 48},   {"48 (8 × 6)", 8, 6, 48},     {"58 (10 × 6, 2 short)", 10, 6, 58},
    {"120 (20 × 6)", 20, 6, 120}, {"210 (35 × 6)", 35, 6, 210},
};
constexpr int Tours = 26;
// Each tour here must lie within 1..Tours, as it indexes Tournament::after. The table's separator
// row in main counts on exactly three of them.
const int Checkpoints[] = {8, 12, 26};

// What one tournament showed after each tour.
struct After {
    // All four are totals since tour 1, not figures of one tour. A pair that met three times
    // counts in both twice and thrice. seatSpread is the gap between the players who sat in a
    // short team most and least often.
    int twice = 0, thrice = 0, most = 0, seatSpread = 0;
};

struct Tournament {
    // Holds Tours + 1 entries so that the tour number is the index; entry 0 stays at zeros.
    std::vector<After> after;  // [tour]
    std::vector<double> drawMs;
    int repeatFree = 0;  // tours before the first second meeting
    bool valid = true;   // every line-up: each player in one team, team sizes by the seat rule
};

// The players who join late: 10 %, half before tour 2 and the rest before tour 3.
int LatePlayers(const Field& field) { return (field.players + 5) / 10; }

double ProcessorMs(std::clock_t from) {
    return 1000.0 * static_cast<double>(std::clock() - from) / CLOCKS_PER_SEC;
}

// The seat rule puts the short teams first: with Ndummy 2 and Ninte 6, teams 1 and 2 must hold 5
// players and the others 6. Only registered players are looked at, so it also holds for a field
// still waiting for its late ones.
bool SeatRuleHolds(int t) {
    std::vector<int> size(Nteam + 1, 0);
    for (int i = 1; i <= Nplayers; ++i) {
        // Must come before the count below, which uses the team number as an index into size.
        if (Distr[t][i] < 1 || Distr[t][i] > Nteam) return false;
        ++size[Distr[t][i]];
    }
    for (int team = 1; team <= Nteam; ++team) {
        if (size[team] != (team <= Ndummy ? Ninte - 1 : Ninte)) return false;
    }
    return true;
}

// Plays one whole tournament through the TourData globals, so there is only one at a time and
// everything wanted later is copied into the result. The sizes and the method are set after
// InitData and before CalcTours and the first draw.
Tournament Play(const Field& field, std::uint8_t method, std::uint64_t seed, bool late = false) {
    InitData();
    SeedRandom(seed);
    DrawMethod = method;
    Nteam = static_cast<std::uint8_t>(field.teams);
    Ninte = static_cast<std::uint8_t>(field.perTeam);
    Nqint = 3;
    Nques = 3 * Tours;
    CalcTours();
    // At 58 players (58 + 5) / 10 = 6 come late, so 52 are registered before tour 1.
    const int lateOnes = late ? LatePlayers(field) : 0;
    for (int i = 1; i <= field.players - lateOnes; ++i) {
        RegisterPlayer("Игрок " + std::to_string(i), 0);
    }
    CalcDummies();

    const int n = field.players, stride = n + 1;
    // met is a flat square table of which only the cells with i < j are used, at i * stride + j.
    // Players count from 1, hence the stride of n + 1 and the unused slot 0 in shortSeats.
    std::vector<int> met(static_cast<std::size_t>(stride) * stride, 0), shortSeats(stride, 0);
    Tournament result;
    result.after.resize(Tours + 1);
    for (int t = 1; t <= Tours; ++t) {
        if (t == 2 || t == 3) {
            // The second group takes what the halving leaves over: 21 late players come as 10 and
            // then 11.
            const int joining = t == 2 ? lateOnes / 2 : lateOnes - lateOnes / 2;
            for (int k = 0; k < joining; ++k) {
                RegisterPlayer("Игрок " + std::to_string(Nplayers + 1), 0);
            }
            // The number of short seats follows the number of players, so it is worked out again
            // before the draw; SeatRuleHolds reads it too.
            CalcDummies();
        }
        // Only the draw is timed; registering players and counting meetings stay outside.
        const std::clock_t start = std::clock();
        StartNextTour();
        result.drawMs.push_back(ProcessorMs(start));
        // One bad line-up marks the whole tournament, and later tours are then no longer checked.
        result.valid = result.valid && SeatRuleHolds(t);

        std::vector<int> size(Nteam + 1, 0);
        for (int i = 1; i <= n; ++i) ++size[Distr[t][i]];
        for (int i = 1; i <= n; ++i) {
            // Absent players share the value 0. Without this skip they would count as each other's
            // team-mates, and could be credited with short seats.
            if (Distr[t][i] == 0) continue;  // not yet registered
            if (size[Distr[t][i]] < Ninte) ++shortSeats[i];
            for (int j = i + 1; j <= n; ++j) met[i * stride + j] += Distr[t][i] == Distr[t][j];
        }
        After& a = result.after[t];
        for (int i = 1; i <= n; ++i) {
            for (int j = i + 1; j <= n; ++j) {
                const int m = met[i * stride + j];
                a.twice += m >= 2;
                a.thrice += m >= 3;
                a.most = std::max(a.most, m);
            }
        }
        // Starts at 1 because the unused slot 0 would always make the fewest 0.
        const auto [fewest, most] = std::minmax_element(shortSeats.begin() + 1, shortSeats.end());
        a.seatSpread = *most - *fewest;
        // The second condition lets the count grow only in an unbroken run from tour 1: if a pair
        // first meets again in tour 8, it stays at 7.
        if (a.most <= 1 && result.repeatFree == t - 1) result.repeatFree = t;
    }
    return result;
}

struct Goal {
    const char* text;
    int field;  // index in Fields
    int tour;
    int limit;
    bool seats;  // the short seats' spread, otherwise the most meetings of one pair
};

// A limit of 2 meetings means no third one. The first line reads: at Fields[3], after tour 26, no
// pair has met more than twice.
const Goal Goals[] = {
    {"no third meeting through tour 26 at 48 (12 × 4)", 3, 26, 2, false},
    {"no third meeting through tour 26 at 120", 6, 26, 2, false},
    {"no third meeting through tour 26 at 210", 7, 26, 2, false},
    {"no third meeting through tour 10 at 36", 2, 10, 2, false},
    {"no third meeting through tour 14 at 48 (8 × 6)", 4, 14, 2, false},
    {"no third meeting through tour 17 at 32", 1, 17, 2, false},
    {"no third meeting through tour 18 at 58", 5, 18, 2, false},
    {"no second meeting through tour 3 at 36", 2, 3, 1, false},
    {"no second meeting through tour 6 at 32", 1, 6, 1, false},
    {"no second meeting through tour 11 at 48 (12 × 4)", 3, 11, 1, false},
    {"no second meeting through tour 13 at 120", 6, 13, 1, false},
    {"no second meeting through tour 20 at 210", 7, 20, 1, false},
    {"at most 5 meetings of one pair after 26 tours at 36", 2, 26, 5, false},
    {"at most 4 meetings of one pair after 26 tours at 48 (8 × 6)", 4, 26, 4, false},
    {"short seats at most 4 apart after 26 tours at 58", 5, 26, 4, true},
};

// Repeat-free tours the planned draw is to reach at each field (in Fields' order), all players
// present and with the late ones.
const int PlannedFree[] = {7, 9, 3, 12, 8, 7, 14, 25};
// A 0 here leaves the late-players draw out at that field; main tests for it.
const int PlannedFreeLate[] = {7, 9, 3, 12, 8, 7, 14, 24};

// The position is the draw's number in main. Numbers 0 and 1 are also passed on as DrawMethod, so
// those two must keep their places.
const char* const DrawNames[] = {"лучшая из 5000", "поиск", "план", "план, 10 % позже"};
constexpr int Draws = 4, Planned = 2, PlannedLate = 3;

// One table row for one draw at one field. Counts of pairs are averaged over the seeds, while the
// repeat-free tours, the most meetings and the seat spread show the worst seed. A negative planMs
// means the draw has no plan, and its last cell stays empty.
void PrintRow(const Field& field, int draw, const std::vector<Tournament>& runs, double planMs) {
    const double seeds = static_cast<double>(runs.size());
    int fewestFree = Tours;
    for (const Tournament& run : runs) fewestFree = std::min(fewestFree, run.repeatFree);
    std::printf("| %s | %s | %d |", field.name, DrawNames[draw], fewestFree);
    for (int c : Checkpoints) {
        double twice = 0, thrice = 0;
        int most = 0, spread = 0;
        for (const Tournament& run : runs) {
            twice += run.after[c].twice;
            thrice += run.after[c].thrice;
            most = std::max(most, run.after[c].most);
            spread = std::max(spread, run.after[c].seatSpread);
        }
        std::printf(" %.1f | %.1f | %d | %d |", twice / seeds, thrice / seeds, most, spread);
    }
    double sum = 0, worst = 0;
    int draws = 0;
    for (const Tournament& run : runs) {
        for (double ms : run.drawMs) {
            sum += ms;
            worst = std::max(worst, ms);
            ++draws;
        }
    }
    // The mean is over every tour of every seed, 10 × 26 = 260 draws by default; the maximum is
    // the slowest single one.
    std::printf(" %.1f / %.1f |", sum / draws, worst);
    if (planMs >= 0) {
        std::printf(" %.0f |\n", planMs);
    } else {
        std::printf(" |\n");
    }
    std::fflush(stdout);
}

// Returns 1 or 0 so that main can add up the goals met. A goal counts only when every seed meets
// it; seeds is the number of runs needed, which may be twice the number of seeds.
int Report(const char* text, int met, int seeds) {
    std::printf("- %s: %d of %d%s\n", text, met, seeds, met == seeds ? "" : "  ← NOT MET");
    return met == seeds;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, and max turns that, or a negative count, into one
    // seed.
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string only = argc > 2 ? argv[2] : "";
    constexpr int FieldCount = sizeof(Fields) / sizeof(Fields[0]);
    // [draw][field][seed]
    std::vector<std::vector<std::vector<Tournament>>> played(
        Draws, std::vector<std::vector<Tournament>>(FieldCount));

    std::printf(
        "Averages over %d seeds; \"free\" (tours before the first second meeting), \"most\" and"
        " \"seats\" are the worst seed.\n\n",
        seeds);
    std::printf("| players | draw | free |");
    for (int c : Checkpoints) std::printf(" %d: ≥2 | %d: ≥3 | %d: most | %d: seats |", c, c, c, c);
    std::printf(" ms per draw, processor (mean / max) | ms per plan |\n|---|---|---:|");
    for (int c = 0; c < 3; ++c) std::printf("---:|---:|---:|---:|");
    std::printf("---:|---:|\n");
    for (int f = 0; f < FieldCount; ++f) {
        for (int draw = 0; draw < Draws; ++draw) {
            const bool planned = draw >= Planned;
            // "planned" selects both draws 2 and 3, with and without late players; "best" selects
            // draw 0.
            if (!only.empty() && only != (planned ? "planned" : draw == 1 ? "search" : "best"))
                continue;
            if (draw == PlannedLate && PlannedFreeLate[f] == 0) continue;
            double planMs = -1;
            if (planned) {
                // The plan alone, as the window would make it before tour 1 (another size first,
                // so that it is made anew).
                PlannedTours(2, 2, 1);
                // Started after the throwaway plan above, so that only the plan for this field is
                // measured.
                const std::clock_t start = std::clock();
                PlannedTours(Fields[f].teams, Fields[f].perTeam, Tours);
                planMs = ProcessorMs(start);
            }
            const std::uint8_t method = planned ? DrawPlanned : static_cast<std::uint8_t>(draw);
            std::vector<Tournament>& runs = played[draw][f];
            for (int s = 1; s <= seeds; ++s) {
                // Every draw gets the same seeds, from 1001 on, so runs at the same index belong
                // together; the comparison with the search draw below relies on it.
                runs.push_back(Play(Fields[f], method, 1000 + s, draw == PlannedLate));
            }
            PrintRow(Fields[f], draw, runs, planMs);
        }
    }

    int allMet = 0, goals = 0;
    // Draws are left out by the command line for all fields alike, so looking at the first field
    // is enough to tell whether the search draw was played.
    if (!played[1][0].empty()) {
        std::printf("\nGoals for the search draw (seeds that meet each):\n\n");
        for (const Goal& goal : Goals) {
            int met = 0;
            for (const Tournament& run : played[1][goal.field]) {
                const After& a = run.after[goal.tour];
                met += (goal.seats ? a.seatSpread : a.most) <= goal.limit;
            }
            allMet += Report(goal.text, met, seeds);
            ++goals;
        }
    }
    if (!played[Planned][0].empty()) {
        std::printf("\nGoals for the planned draw (seeds that meet each):\n\n");
        for (int f = 0; f < FieldCount; ++f) {
            int free = 0, late = 0, valid = 0, noWorse = 0;
            for (int s = 0; s < seeds; ++s) {
                const Tournament& run = played[Planned][f][s];
                free += run.repeatFree >= PlannedFree[f];
                valid += run.valid;
                // Without the search draw there is nothing to compare with, and the matching goal
                // below is left out rather than counted as missed.
                if (!played[1][f].empty()) {
                    noWorse += run.after[Tours].most <= played[1][f][s].after[Tours].most;
                }
                if (!played[PlannedLate][f].empty()) {
                    const Tournament& lateRun = played[PlannedLate][f][s];
                    late += lateRun.repeatFree >= PlannedFreeLate[f];
                    valid += lateRun.valid;
                }
            }
            const std::string name = Fields[f].name;
            allMet += Report(
                ("no second meeting through tour " + std::to_string(PlannedFree[f]) + " at " + name)
                    .c_str(),
                free, seeds);
            ++goals;
            if (!played[PlannedLate][f].empty()) {
                allMet += Report(("with late players, no second meeting through tour " +
                                  std::to_string(PlannedFreeLate[f]) + " at " + name)
                                     .c_str(),
                                 late, seeds);
                ++goals;
            }
            // valid was counted over both kinds of run, so with late players 10 seeds need 20
            // valid tournaments.
            const int runs = seeds * (played[PlannedLate][f].empty() ? 1 : 2);
            allMet += Report(("every line-up valid at " + name).c_str(), valid, runs);
            ++goals;
            if (!played[1][f].empty()) {
                allMet += Report(
                    ("most meetings after 26 tours no more than the search's at " + name).c_str(),
                    noWorse, seeds);
                ++goals;
            }
        }
        int spread = 0;
        // Index 5 is the field of 58, the only one with short seats when everybody is present.
        for (const Tournament& run : played[Planned][5]) spread += run.after[Tours].seatSpread <= 4;
        allMet +=
            Report("short seats at most 4 apart after 26 tours at 58, all present", spread, seeds);
        ++goals;
        if (!played[PlannedLate][5].empty()) {
            int lateSpread = 0;
            for (const Tournament& run : played[PlannedLate][5]) {
                lateSpread += run.after[Tours].seatSpread <= 4;
            }
            allMet += Report("short seats at most 4 apart after 26 tours at 58, with late players",
                             lateSpread, seeds);
            ++goals;
        }
    }
    std::printf("\n%d of %d goals met in every seed\n", allMet, goals);
    // The exit code is 0 even when goals are missed; the result is in the printed text only.
    return 0;
}
