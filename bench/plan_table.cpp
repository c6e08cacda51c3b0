// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the cyclic plans the draw's quick scan misses and prints them as the table of
// core/PlanHints.cpp. For each field, the number of tours m goes down from the counting bound;
// each split of the seats into classes of m and fixed seats is tried with seeds 0..Seeds-1, and at
// the first m where any is found, the seed that needed the least work wins. When that m is no more
// than the finite-field plan reaches, the field gets the entry "m = 0": nothing to search for.
//
//   plan_table [teams size]...    (the fields of bench_quality by default)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "PlanDesign.h"

using namespace TourData::detail;

namespace {

constexpr int Seeds = 8, MostTours = 26;
// The most a try may take: the draw rebuilds a plan from its entry when the tournament starts,
// and that stays within about a fifth of a second of processor time.
constexpr long Work = 12'000'000;

void FindHint(int teams, int size) {
    const int seats = teams * size, field = AffinePlan(teams, size).Tours();
    const int bound = std::min(MostTours, (seats - 1) / (size - 1));
    for (int m = bound; m > field && m >= 2; --m) {
        long bestWork = 0;
        int bestClasses = 0, bestFixed = 0, bestSeed = -1;
        for (int classes = seats / m; classes >= 1; --classes) {
            const int fixed = seats - m * classes;
            if (fixed > teams) break;
            if (fixed > 0 && classes < size - 1) continue;
            for (int seed = 0; seed < Seeds; ++seed) {
                long used = 0;
                const SeatPlan plan = CyclicPlan(teams, size, m, classes, fixed, Work, seed, &used);
                if (plan.Tours() == m && RepeatFree(plan) && (bestSeed < 0 || used < bestWork)) {
                    bestWork = used;
                    bestClasses = classes;
                    bestFixed = fixed;
                    bestSeed = seed;
                }
            }
        }
        if (bestSeed >= 0) {
            // Twice the work it took, rounded up to millions: room to spare, and still bounded.
            const long work = (2 * bestWork / 1'000'000 + 1) * 1'000'000;
            std::printf("        {%d, %d, %d, %d, %d, %d, %ld},\n", teams, size, m, bestClasses,
                        bestFixed, bestSeed, work);
            return;
        }
    }
    std::printf("        {%d, %d, 0, 0, 0, 0, 0},\n", teams, size);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<int, int>> fields = {{6, 4}, {8, 4},  {6, 6},  {12, 4},
                                               {8, 6}, {10, 6}, {20, 6}, {35, 6}};
    if (argc > 2) {
        fields.clear();
        for (int k = 1; k + 1 < argc; k += 2)
            fields.emplace_back(std::atoi(argv[k]), std::atoi(argv[k + 1]));
    }
    const std::clock_t start = std::clock();
    std::printf(
        "    // teams, size, m, classes, fixed, seed, work; m = 0: the field construction is the "
        "best\n");
    std::printf("    static const std::vector<PlanHint> hints = {\n");
    for (const auto& [teams, size] : fields) {
        FindHint(teams, size);
        std::fflush(stdout);
    }
    std::printf("    };\n");
    std::fprintf(stderr, "%.0f s of processor time\n",
                 static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    return 0;
}
