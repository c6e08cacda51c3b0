// SPDX-License-Identifier: GPL-3.0-or-later
// A played game, its file taken at any moment: a copy of the file alone (no companion beside it)
// holds every change finished before that moment, between two changes as well as right after
// the program was killed; and the standings a restarted program computes from the file are the
// ones the running program showed, at every action.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "TourStore.h"
#include "store_support.h"

using namespace TourData;
using TourStore::TourFile;

namespace {

constexpr std::uint64_t Seed = 20261215;

// The game as single changes of the tournament: parameters, players, tours started, answers
// marked and taken back, a late player, a renamed one.
std::vector<std::function<void()>> Game() {
    std::vector<std::function<void()>> actions;
    actions.push_back([] { Nteam = 6, Ninte = 4, CalcDummies(); });
    actions.push_back([] { Nques = 16, Nqint = 4, CalcTours(); });
    for (int i = 1; i <= 21; ++i)
        actions.push_back(
            [i] { RegisterPlayer("Игрок " + std::to_string(i), i % 5), CalcDummies(); });
    std::mt19937_64 random(Seed);
    for (int tour = 1; tour <= 4; ++tour) {
        actions.push_back([tour] { StartNextTour(), CurTour = static_cast<std::uint8_t>(tour); });
        for (int k = 1; k <= 4; ++k) {
            for (int team = 1; team <= 6; ++team) {
                if (random() % 3 == 0) actions.push_back([=] { ToggleAnswer(team, tour, k); });
            }
        }
        if (tour == 2) {
            actions.push_back([] { ToggleAnswer(1, 2, 1); });  // a mark taken back
            actions.push_back([] { RegisterPlayer("Поздний", 0), CalcDummies(); });
            actions.push_back([] { UpdatePlayer(4, "Петров", 9); });
        }
    }
    return actions;
}

// The tournament after each action of the game, the state before the first at 0.
std::vector<TourStore::Tournament> Expected() {
    InitData();
    SeedRandom(Seed);
    std::vector<TourStore::Tournament> after{TourStore::FromCore()};
    for (const auto& action : Game()) {
        action();
        after.push_back(TourStore::FromCore());
    }
    return after;
}

#ifndef _WIN32
// The game played into `file` by a child process, which writes the number of every action
// whose commit returned to `done`; when it has done action `pauseAt` it waits for a byte on
// `resume`.
pid_t PlayInChild(const std::filesystem::path& file, int done, int pauseAt, int resume) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    InitData();
    SeedRandom(Seed);
    auto tournament = TourFile::Create(file);
    const auto actions = Game();
    for (int i = 0; i < static_cast<int>(actions.size()); ++i) {
        actions[i]();
        tournament->Commit();
        if (::write(done, &i, sizeof i) != sizeof i) ::_exit(2);
        char byte = 0;
        if (i == pauseAt && ::read(resume, &byte, 1) != 1) ::_exit(2);
    }
    ::_exit(0);
}
#endif

TEST(StoreMoments, CopyOfTheFileAloneHoldsEveryFinishedChange) {
#ifdef _WIN32
    GTEST_SKIP() << "the player is a child killed with SIGKILL (POSIX); "
                    "RestartedProgramRanksAsTheRunningOneAtEveryAction runs here";
#else
    const auto after = Expected();
    const int actions = static_cast<int>(after.size()) - 1;
    std::mt19937 random(Seed);
    for (int moment = 0; moment < 30; ++moment) {
        // Even moments between two changes, odd ones right after a kill.
        const bool between = moment % 2 == 0;
        SCOPED_TRACE((between ? "between changes, moment " : "after a kill, moment ") +
                     std::to_string(moment));
        TempDir dir;
        const auto file = dir / u8"Турнир.zelvar";
        int done[2], resume[2];
        ASSERT_EQ(::pipe(done), 0);
        ASSERT_EQ(::pipe(resume), 0);
        const int pauseAt = between ? static_cast<int>(random() % actions) : -1;
        const pid_t child = PlayInChild(file, done[1], pauseAt, resume[0]);
        ASSERT_GT(child, 0);
        ::close(done[1]);
        int last = -1;
        if (between) {
            while (last != pauseAt && ::read(done[0], &last, sizeof last) == sizeof last) {
            }
            ASSERT_EQ(last, pauseAt);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1500));
        }
        // The copy while the child waits between two changes, or once it is dead.
        if (!between) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            int next = 0;
            while (::read(done[0], &next, sizeof next) == sizeof next) last = next;
        }
        const auto copy = dir / u8"копия.zelvar";
        if (std::filesystem::exists(file)) std::filesystem::copy_file(file, copy);
        if (between) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        ::close(done[0]);
        ::close(resume[0]);
        ::close(resume[1]);
        if (last < 0 && !std::filesystem::exists(copy))
            continue;  // killed before the file was made
        ASSERT_TRUE(std::filesystem::exists(copy));
        std::unique_ptr<TourFile> opened;
        ASSERT_NO_THROW(opened = TourFile::Open(copy));
        const TourStore::Tournament& held = opened->Saved();
        // The file is created holding the state before the first action.
        const int finished = last + 1;
        EXPECT_TRUE(held == after[finished] ||
                    (!between && finished < actions && held == after[finished + 1]))
            << "the copy does not hold action " << last;
    }
#endif
}

TEST(StoreMoments, RestartedProgramRanksAsTheRunningOneAtEveryAction) {
    TempDir dir;
    const auto file = dir / u8"Турнир.zelvar";
    InitData();
    SeedRandom(Seed);
    auto running = TourFile::Create(file);
    std::mt19937 random(Seed);
    auto refigure = [] {
        for (int tour = 1; tour <= ToursBuilt; ++tour) {
            for (int team = 1; team <= Nteam; ++team) TeamTourScore(team, tour);
        }
        SumAnswers();
        SumRatings();
    };
    const auto actions = Game();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        actions[i]();
        // The window ranks at its own moments: before the commit, after it, or not at all.
        if (random() % 3 == 0) refigure(), RankPlayers();
        running->Commit();
        if (random() % 3 == 0) refigure(), RankPlayers();
        refigure();
        RankPlayers();
        std::vector<int> shown;
        for (int p = 1; p <= Nplayers; ++p) shown.push_back(Players[p].Place);
        const TourStore::Tournament now = TourStore::FromCore();

        const auto restartedFile = dir / u8"после перезапуска.zelvar";
        running->CopyTo(restartedFile);
        InitData();
        TourFile::Open(restartedFile)->Restore();
        refigure();
        RankPlayers();
        std::vector<int> restarted;
        for (int p = 1; p <= Nplayers; ++p) restarted.push_back(Players[p].Place);
        EXPECT_EQ(restarted, shown) << "after action " << i;
        running->Restore();  // the running program's tables back, as it had them
        EXPECT_EQ(TourStore::FromCore(), now);
        for (int p = 1; p <= Nplayers; ++p)
            Players[p].Place = static_cast<std::uint8_t>(shown[p - 1]);
    }
}

}  // namespace
