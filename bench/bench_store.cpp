// Saving the largest tournament (210 players, 26 tours): one toggled mark committed, against the
// whole tournament written anew, in the same run. Prints the ratios of the medians, of the time
// on the clock and of the processor's time: both commits wait for one flush to the disk, which on
// a slow disk is most of a toggle's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "../tests/largest_tournament.h"
#include "../tests/temp_dir.h"
#include "TourStore.h"
#include "median_reporter.h"

using namespace TourData;

namespace {

// The file lies in the system's temporary folder, like a tournament on the operator's disk.
void ToggleSave(benchmark::State& state) {
    TempDir dir;
    PlayLargestTournament(20261215);
    auto file = TourStore::TourFile::Create(dir / "bench.zelvar");
    for (auto _ : state) {
        ToggleAnswer(7, 26, 2);
        file->Commit();
    }
}

void Rewrite(benchmark::State& state) {
    TempDir dir;
    PlayLargestTournament(20261215);
    auto file = TourStore::TourFile::Create(dir / "bench.zelvar");
    for (auto _ : state) file->RewriteAll();
}

BENCHMARK(ToggleSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Rewrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    const auto toggle = reporter.medians.find("ToggleSave");
    const auto rewrite = reporter.medians.find("Rewrite");
    if (toggle != reporter.medians.end() && rewrite != reporter.medians.end()) {
        const auto [toggleClock, toggleProcessor] = toggle->second;
        const auto [rewriteClock, rewriteProcessor] = rewrite->second;
        std::printf(
            "toggle saved %.3f ms (processor %.3f ms), whole tournament rewritten %.3f ms "
            "(processor %.3f ms): ratio 1/%.1f on the clock, 1/%.1f of the processor\n",
            toggleClock, toggleProcessor, rewriteClock, rewriteProcessor,
            rewriteClock / toggleClock, rewriteProcessor / toggleProcessor);
    }
    return 0;
}
