// The two draws side by side over whole 26-tour tournaments: how often team-mates meet again, how
// fairly the short teams' seats are shared, and what a draw costs. Prints a Markdown table, then
// for the search draw each goal with the seeds that meet it.
//
//   bench_quality [seeds [search]]     (10 seeds by default; "search": the search draw only)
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

const Field Fields[] = {
    {"24 (6 × 4)", 6, 4, 24},     {"32 (8 × 4)", 8, 4, 32},     {"36 (6 × 6)", 6, 6, 36},
    {"48 (12 × 4)", 12, 4, 48},   {"48 (8 × 6)", 8, 6, 48},     {"58 (10 × 6, 2 short)", 10, 6, 58},
    {"120 (20 × 6)", 20, 6, 120}, {"210 (35 × 6)", 35, 6, 210},
};
constexpr int Tours = 26;
const int Checkpoints[] = {8, 12, 26};

// What one tournament showed after each tour.
struct After {
    int twice = 0, thrice = 0, most = 0, seatSpread = 0;
};

struct Tournament {
    std::vector<After> after;  // [tour]
    std::vector<double> drawMs;
};

Tournament Play(const Field& field, std::uint8_t method, std::uint64_t seed) {
    InitData();
    SeedRandom(seed);
    DrawMethod = method;
    Nteam = static_cast<std::uint8_t>(field.teams);
    Ninte = static_cast<std::uint8_t>(field.perTeam);
    Nqint = 3;
    Nques = 3 * Tours;
    CalcTours();
    for (int i = 1; i <= field.players; ++i) RegisterPlayer("Игрок " + std::to_string(i), 0);
    CalcDummies();

    const int n = field.players, stride = n + 1;
    std::vector<int> met(static_cast<std::size_t>(stride) * stride, 0), shortSeats(stride, 0);
    Tournament result;
    result.after.resize(Tours + 1);
    for (int t = 1; t <= Tours; ++t) {
        const auto start = std::chrono::steady_clock::now();
        StartNextTour();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        result.drawMs.push_back(took.count());

        std::vector<int> size(Nteam + 1, 0);
        for (int i = 1; i <= n; ++i) ++size[Distr[t][i]];
        for (int i = 1; i <= n; ++i) {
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
        const auto [fewest, most] = std::minmax_element(shortSeats.begin() + 1, shortSeats.end());
        a.seatSpread = *most - *fewest;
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

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const bool searchOnly = argc > 2 && std::string(argv[2]) == "search";
    constexpr int FieldCount = sizeof(Fields) / sizeof(Fields[0]);
    // [field][seed] for the search draw, kept for the goals
    std::vector<std::vector<Tournament>> searched(FieldCount);

    std::printf("Averages over %d seeds; \"most\" and \"seats\" are the worst seed.\n\n", seeds);
    std::printf("| players | draw |");
    for (int c : Checkpoints) std::printf(" %d: ≥2 | %d: ≥3 | %d: most | %d: seats |", c, c, c, c);
    std::printf(" ms per draw, processor (mean / max) |\n|---|---|");
    for (int c = 0; c < 3; ++c) std::printf("---:|---:|---:|---:|");
    std::printf("---:|\n");
    for (int f = 0; f < FieldCount; ++f) {
        for (std::uint8_t method : {DrawBestOfRandom, DrawSearch}) {
            if (searchOnly && method != DrawSearch) continue;
            std::vector<Tournament> runs;
            for (int s = 1; s <= seeds; ++s) runs.push_back(Play(Fields[f], method, 1000 + s));
            std::printf("| %s | %s |", Fields[f].name,
                        method == DrawSearch ? "поиск" : "лучшая из 5000");
            for (int c : Checkpoints) {
                double twice = 0, thrice = 0;
                int most = 0, spread = 0;
                for (const Tournament& run : runs) {
                    twice += run.after[c].twice;
                    thrice += run.after[c].thrice;
                    most = std::max(most, run.after[c].most);
                    spread = std::max(spread, run.after[c].seatSpread);
                }
                std::printf(" %.1f | %.1f | %d | %d |", twice / seeds, thrice / seeds, most,
                            spread);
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
            std::printf(" %.1f / %.1f |\n", sum / draws, worst);
            std::fflush(stdout);
            if (method == DrawSearch) searched[f] = std::move(runs);
        }
    }

    std::printf("\nGoals for the search draw (seeds that meet each):\n\n");
    int allMet = 0;
    for (const Goal& goal : Goals) {
        int met = 0;
        for (const Tournament& run : searched[goal.field]) {
            const After& a = run.after[goal.tour];
            met += (goal.seats ? a.seatSpread : a.most) <= goal.limit;
        }
        allMet += met == seeds;
        std::printf("- %s: %d of %d%s\n", goal.text, met, seeds, met == seeds ? "" : "  ← NOT MET");
    }
    std::printf("\n%d of %zu goals met in every seed\n", allMet, sizeof(Goals) / sizeof(Goals[0]));
    return 0;
}
