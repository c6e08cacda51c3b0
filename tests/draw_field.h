// SPDX-License-Identifier: GPL-3.0-or-later
// The field the draw tests set up: players registered into teams, earlier tours written out as
// strings, and the sizes of a drawn tour's teams.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TourData.h"

inline void SetUpField(int teams, int perTeam, int players) {
    using namespace TourData;
    InitData();
    Nteam = teams;
    Ninte = perTeam;
    for (int i = 1; i <= players; ++i) RegisterPlayer("Игрок " + std::to_string(i), 0);
    CalcDummies();
}

// Sets player i's team in tours 1..n from one string per tour, e.g. "1122" for four players.
inline void SetTours(const std::vector<std::string>& tours) {
    for (std::size_t t = 0; t < tours.size(); ++t) {
        for (std::size_t i = 0; i < tours[t].size(); ++i) {
            TourData::Distr[t + 1][i + 1] = static_cast<std::uint8_t>(tours[t][i] - '0');
        }
    }
}

// One tour's teams from a string, "1122" for four players.
inline TourData::DistrRow Row(const std::string& teams) {
    TourData::DistrRow row{};
    for (std::size_t i = 0; i < teams.size(); ++i)
        row[i + 1] = static_cast<std::uint8_t>(teams[i] - '0');
    return row;
}

// The sizes of teams 1..Nteam in `row`, checking that every player has a team and no entry past
// the last player is set.
inline std::vector<int> TeamSizes(const TourData::DistrRow& row) {
    using namespace TourData;
    std::vector<int> sizes(Nteam, 0);
    for (int i = 1; i <= Nplayers; ++i) {
        EXPECT_GE(row[i], 1) << "player " << i;
        EXPECT_LE(row[i], Nteam) << "player " << i;
        if (row[i] >= 1 && row[i] <= Nteam) ++sizes[row[i] - 1];
    }
    for (int i = Nplayers + 1; i <= MaxPlayers; ++i) EXPECT_EQ(row[i], 0) << "entry " << i;
    return sizes;
}
