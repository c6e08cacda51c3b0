// SPDX-License-Identifier: GPL-3.0-or-later
// The largest tournament the inputs allow, played in the core's tables: 35 teams of 6, 210
// players, 26 tours of 3 questions, some answers marked. Shared by the store's tests, its
// benchmark and its fuzz corpus.
#pragma once

#include <cstdint>
#include <string>

#include "TourData.h"

inline void PlayLargestTournament(std::uint64_t seed, int tours = TourData::MaxTours) {
    using namespace TourData;
    InitData();
    SeedRandom(seed);
    Nteam = 35;
    Ninte = 6;
    Nques = 78;
    Nqint = 3;
    CalcTours();
    for (int i = 1; i <= 210; ++i) {
        // Names of every length up to the longest, some of them non-ASCII.
        std::string name = "Игрок " + std::to_string(i);
        while (static_cast<int>(name.size()) < i % 256 && name.size() < 250) name += "ъ";
        RegisterPlayer(name, static_cast<std::uint8_t>(i % 49));
    }
    CalcDummies();
    std::uint64_t state = seed;
    for (int t = 1; t <= tours; ++t) {
        StartNextTour();
        CurTour = static_cast<std::uint8_t>(t);
        for (int k = 1; k <= TourLength(t); ++k) {
            for (int team = 1; team <= Nteam; ++team) {
                state = state * 6364136223846793005ull + 1442695040888963407ull;
                if ((state >> 33) % 3 == 0) ToggleAnswer(team, t, k);
            }
        }
        for (int team = 1; team <= Nteam; ++team) TeamTourScore(team, t);
    }
    SumAnswers();
    SumRatings();
    RankPlayers();
}
