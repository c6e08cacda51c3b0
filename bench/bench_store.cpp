// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the largest tournament (210 players, 26 tours): one toggled mark committed, against the
// whole tournament written anew, in the same run. Prints the ratios of the medians, of the time
// on the clock and of the processor's time: both commits wait for the flushes to the disk, which
// on a slow disk are most of a toggle's time.
//
// Then the two ways of keeping the file whole on its own after every commit, a mark's commit
// each, median and 99th percentile: the rollback journal with every write synced (the program's
// way), and a write-ahead log checkpointed (TRUNCATE) after every commit.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../tests/largest_tournament.h"
#include "../tests/temp_dir.h"
#include "TourStore.h"
#include "median_reporter.h"

using namespace TourData;

namespace {

constexpr std::uint64_t Seed = 20261215;

// The file lies in the system's temporary folder, like a tournament on the operator's disk.
void ToggleSave(benchmark::State& state) {
    TempDir dir;
    PlayLargestTournament(Seed);
    auto file = TourStore::TourFile::Create(dir / "bench.zelvar");
    for (auto _ : state) {
        ToggleAnswer(7, 26, 2);
        file->Commit();
    }
}

void Rewrite(benchmark::State& state) {
    TempDir dir;
    PlayLargestTournament(Seed);
    auto file = TourStore::TourFile::Create(dir / "bench.zelvar");
    for (auto _ : state) file->RewriteAll();
}

BENCHMARK(ToggleSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Rewrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

constexpr int Commits = 400;

// Milliseconds on the clock of each of `Commits` calls of `commit`.
std::vector<double> Times(const std::function<void()>& commit) {
    std::vector<double> times;
    for (int i = 0; i < Commits; ++i) {
        const auto start = std::chrono::steady_clock::now();
        commit();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times;
}

void Print(const char* setUp, const std::vector<double>& sorted) {
    std::printf("%-52s median %7.3f ms   p99 %7.3f ms\n", setUp, sorted[sorted.size() / 2],
                sorted[sorted.size() * 99 / 100]);
}

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "");
        std::abort();
    }
}

// The same mark toggled by the same statements as the program's commit, on a copy of the file
// kept in a write-ahead log that is checkpointed into the file after every commit.
std::vector<double> LogWithCheckpoint(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    Exec(db, "PRAGMA locking_mode = EXCLUSIVE");
    Exec(db, "PRAGMA journal_mode = WAL");
    Exec(db, "PRAGMA synchronous = FULL");
    bool marked = TourData::Answer[7][QuestionIndex(26, 2)] == 1;
    const std::string mark = "INSERT INTO marks VALUES (7, " +
                             std::to_string(QuestionIndex(26, 2)) + ")",
                      unmark = "DELETE FROM marks WHERE team = 7 AND question = " +
                               std::to_string(QuestionIndex(26, 2));
    auto times = Times([&] {
        Exec(db, "BEGIN IMMEDIATE");
        Exec(db, "UPDATE identity SET commits = commits + 1");
        Exec(db, marked ? unmark.c_str() : mark.c_str());
        Exec(db, "COMMIT");
        Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
        marked = !marked;
    });
    sqlite3_close(db);
    return times;
}

void CompareSetUps() {
    TempDir dir;
    PlayLargestTournament(Seed);
    std::vector<double> journal;
    {
        auto file = TourStore::TourFile::Create(dir / "journal.zelvar");
        file->CopyTo(dir / "log.zelvar");
        journal = Times([&file] {
            ToggleAnswer(7, 26, 2);
            file->Commit();
        });
    }
    PlayLargestTournament(Seed);
    const std::vector<double> log = LogWithCheckpoint(dir / "log.zelvar");
    std::printf("\nA mark's commit, %d commits each, 210 players, 26 tours:\n", Commits);
    Print("rollback journal, synchronous=FULL (the program's)", journal);
    Print("write-ahead log + checkpoint(TRUNCATE) per commit", log);
}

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
    CompareSetUps();
    return 0;
}
