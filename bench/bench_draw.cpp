// SPDX-License-Identifier: GPL-3.0-or-later
// The draw at two field sizes late in a tournament, against its floor: the same number of plain
// random line-ups. Prints, per size, the ratio of the best of 5000 to its floor (medians). Then the
// search draw at the largest field, late, and at the sizes an operator meets most.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "TourData.h"
#include "median_reporter.h"

using namespace TourData;

namespace {

// teams of 6; `tour` - 1 tours already drawn the way the program draws them
void SetUpLateTournament(int teams, int questions, int perTour, int tour) {
    InitData();
    SeedRandom(20261215);
    Nteam = teams;
    Ninte = 6;
    Nques = questions;
    Nqint = perTour;
    CalcTours();
    for (int i = 1; i <= teams * 6; ++i) RegisterPlayer("Игрок " + std::to_string(i), 0);
    CalcDummies();
    while (ToursBuilt < tour - 1) StartNextTour();
}

void Search(benchmark::State& state, int teams, int questions, int perTour, int tour) {
    SetUpLateTournament(teams, questions, perTour, tour);
    DistrRow row;
    for (auto _ : state) {
        BestDistribution(tour, row);
        benchmark::DoNotOptimize(row);
    }
}

void SearchDraw(benchmark::State& state, int teams, int perTeam, int players, int tour) {
    InitData();
    SeedRandom(20261215);
    DrawMethod = DrawSearch;
    Nteam = teams;
    Ninte = perTeam;
    Nques = 78;
    Nqint = 3;
    CalcTours();
    for (int i = 1; i <= players; ++i) RegisterPlayer("Игрок " + std::to_string(i), 0);
    CalcDummies();
    while (ToursBuilt < tour - 1) StartNextTour();
    DistrRow row;
    for (auto _ : state) {
        SearchDistribution(tour, row);
        benchmark::DoNotOptimize(row);
    }
}

void Floor(benchmark::State& state, int teams, int questions, int perTour, int tour) {
    SetUpLateTournament(teams, questions, perTour, tour);
    DistrRow row;
    for (auto _ : state) {
        for (int n = 0; n < 5000; ++n) {
            RandomDistribution(row);
            benchmark::DoNotOptimize(row);
        }
    }
}

// 35 teams of 6 (210 players), tour 26 of 26; 12 teams of 6 (72 players), tour 12 of 12.
BENCHMARK_CAPTURE(Search, 210, 35, 78, 3, 26)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Floor, 210, 35, 78, 3, 26)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Search, 72, 12, 48, 4, 12)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Floor, 72, 12, 48, 4, 12)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The search draw, tour 26 of 26, from the largest field down to 24 players.
BENCHMARK_CAPTURE(SearchDraw, 210, 35, 6, 210, 26)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(SearchDraw, 120, 20, 6, 120, 26)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchDraw, 58, 10, 6, 58, 26)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchDraw, 36, 6, 6, 36, 26)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchDraw, 24, 6, 4, 24, 26)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    for (const char* size : {"210", "72"}) {
        const auto search = reporter.medians.find(std::string("Search/") + size);
        const auto floor = reporter.medians.find(std::string("Floor/") + size);
        if (search == reporter.medians.end() || floor == reporter.medians.end()) continue;
        std::printf("%s players: draw %.2f ms, floor %.2f ms, ratio %.2f\n", size,
                    search->second.Clock, floor->second.Clock,
                    search->second.Clock / floor->second.Clock);
    }
    return 0;
}
