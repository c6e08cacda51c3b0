// SPDX-License-Identifier: GPL-3.0-or-later
// Scoring and ranking: marks and question values, team and player totals, the standings.
#include <gtest/gtest.h>

#include <vector>

#include "TourData.h"

using namespace TourData;

namespace {

void SetUpTournament(int teams, int questions, int perTour, int players) {
    InitData();
    Nteam = teams;
    Nques = questions;
    Nqint = perTour;
    CalcTours();
    for (int i = 1; i <= players; ++i) RegisterPlayer("Игрок " + std::to_string(i), 0);
    CalcDummies();
    for (int q = 1; q <= Nques; ++q) QValue[q] = Nteam;
    CurTour = 1;
}

TEST(Scoring, QuestionValueFollowsTheMarks) {
    SetUpTournament(3, 12, 4, 0);
    ToggleAnswer(1, 2, 1);  // question 5
    EXPECT_EQ(QValue[5], 2);
    EXPECT_EQ(Answer[1][5], 1);
    EXPECT_EQ(TourS[1][2], 1);
    TeamTourScore(1, 2);
    EXPECT_EQ(TourR[1][2], 2);

    ToggleAnswer(2, 2, 1);
    EXPECT_EQ(QValue[5], 1);
    TeamTourScore(1, 2);
    TeamTourScore(2, 2);
    EXPECT_EQ(TourR[1][2], 1);  // recomputed, not accumulated
    EXPECT_EQ(TourR[2][2], 1);

    ToggleAnswer(1, 2, 1);  // unmark
    EXPECT_EQ(QValue[5], 2);
    EXPECT_EQ(Answer[1][5], 0);
    EXPECT_EQ(TourS[1][2], 0);
    TeamTourScore(1, 2);
    EXPECT_EQ(TourR[1][2], 0);

    ToggleAnswer(3, 2, 1);
    ToggleAnswer(1, 2, 1);
    EXPECT_EQ(QValue[5], 0);  // every team answered: worth nothing
    for (int team = 1; team <= 3; ++team) {
        TeamTourScore(team, 2);
        EXPECT_EQ(TourR[team][2], 0);
    }
}

TEST(Scoring, MarksOtherThanZeroOrOneAreLeftAlone) {
    SetUpTournament(3, 12, 4, 0);
    Answer[2][1] = 2;
    ToggleAnswer(2, 1, 1);
    EXPECT_EQ(Answer[2][1], 2);
    EXPECT_EQ(TourS[2][1], 0);
    EXPECT_EQ(QValue[1], 3);
    TeamTourScore(2, 1);
    EXPECT_EQ(TourR[2][1], 0);
}

TEST(Scoring, TeamScoreCoversTheLongTourQuestion) {
    SetUpTournament(3, 14, 4, 0);  // tours of 4, 5, 5 questions
    ToggleAnswer(1, 3, 5);         // question 14
    ToggleAnswer(1, 3, 1);         // question 10
    ToggleAnswer(2, 3, 1);
    EXPECT_EQ(Answer[1][14], 1);
    TeamTourScore(1, 3);
    EXPECT_EQ(TourR[1][3], 2 + 1);
    EXPECT_EQ(TourS[1][3], 2);

    TourR[1][0] = 77;
    TeamTourScore(1, 0);  // no tour yet: nothing happens
    EXPECT_EQ(TourR[1][0], 77);
}

TEST(Scoring, PlayersCollectTheirTeamsFigures) {
    SetUpTournament(3, 12, 4, 3);
    Players[1].T0 = 10;
    Distr[1][1] = 2;
    Distr[2][1] = 1;
    Distr[2][2] = 1;  // player 2 joined after tour 1
    TourS[2][1] = 3;
    TourR[2][1] = 7;
    TourS[1][2] = 1;
    TourR[1][2] = 2;
    TourS[1][3] = 4;  // tour 3 not played by anyone: team 0 everywhere
    SumAnswers();
    SumRatings();
    EXPECT_EQ(Players[1].Sum, 4);  // T0 is not included
    EXPECT_EQ(Players[1].R, 9);
    EXPECT_EQ(Players[2].Sum, 1);
    EXPECT_EQ(Players[2].R, 2);
    EXPECT_EQ(Players[3].Sum, 0);
    EXPECT_EQ(Players[3].R, 0);
}

struct Standing {
    int sum, r, place;
};

struct RankCase {
    const char* name;
    int teams, questions;
    std::vector<Standing> before;  // Sum, R and Place of players 1..n
    std::vector<int> places;       // Place of players 1..n after ranking
};

TEST(Scoring, RankPlayers) {
    const RankCase cases[] = {
        {"positive key before zero keys", 3, 48, {{0, 0, 1}, {0, 0, 2}, {1, 2, 3}}, {2, 3, 1}},
        // The places before never count: a restarted program ranks as the running one.
        {"zero keys by number, whatever their places", 3, 48, {{0, 0, 2}, {0, 0, 1}}, {1, 2}},
        {"Sum first, then R", 3, 48, {{2, 1, 1}, {3, 0, 2}, {2, 5, 3}}, {3, 1, 2}},
        {"equal keys: lower number higher", 3, 48, {{2, 4, 3}, {2, 4, 2}, {2, 4, 1}}, {1, 2, 3}},
        {"R alone ranks when no Sum", 3, 48, {{0, 0, 1}, {0, 3, 2}}, {2, 1}},
        // M = 35 * 80 = 2800: Sum 30 gives a key of 84000, above 16 bits
        {"keys above 65535", 35, 80, {{29, 2799, 1}, {30, 0, 2}, {30, 1, 3}}, {3, 2, 1}},
        {"no players", 3, 48, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpTournament(c.teams, c.questions, 4, static_cast<int>(c.before.size()));
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            Players[i + 1].Sum = c.before[i].sum;
            Players[i + 1].R = c.before[i].r;
            Players[i + 1].Place = c.before[i].place;
        }
        RankPlayers();
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            EXPECT_EQ(Players[i + 1].Place, c.places[i]) << "player " << i + 1;
        }
    }
}

TEST(Scoring, RankingKeepsPlacesAPermutation) {
    SetUpTournament(12, 48, 4, 72);
    for (int i = 1; i <= 72; ++i) {
        Players[i].Sum = (i * 7) % 5;
        Players[i].R = (i * 13) % 9;
        Players[i].Place = 73 - i;
    }
    RankPlayers();
    std::vector<int> seen(73, 0);
    for (int i = 1; i <= 72; ++i) ++seen[Players[i].Place];
    for (int p = 1; p <= 72; ++p) EXPECT_EQ(seen[p], 1) << "place " << p;
    for (int i = 1; i <= 72; ++i) {
        for (int j = 1; j <= 72; ++j) {
            const int ki = Players[i].Sum * 576 + Players[i].R,
                      kj = Players[j].Sum * 576 + Players[j].R;
            if (ki > kj || (ki == kj && i < j)) {
                EXPECT_LT(Players[i].Place, Players[j].Place) << i << " vs " << j;
            }
        }
    }
}

TEST(Scoring, BestToFront) {
    InitData();
    Players[1].Sum = 2;
    Players[2].Sum = 5;
    Players[3].Sum = 5;
    Players[4].Sum = 1;
    std::uint8_t members[] = {1, 2, 3, 4};
    BestToFront(members, 4);
    EXPECT_EQ(std::vector<int>(members, members + 4), (std::vector<int>{2, 1, 3, 4}));

    std::uint8_t firstIsBest[] = {3, 1, 2};
    BestToFront(firstIsBest, 3);
    EXPECT_EQ(std::vector<int>(firstIsBest, firstIsBest + 3), (std::vector<int>{3, 1, 2}));

    std::uint8_t single[] = {4};
    BestToFront(single, 1);
    EXPECT_EQ(single[0], 4);
    BestToFront(nullptr, 0);  // a team without members has no captain
}

}  // namespace

// Equal Sum and R share a place range; the ranked order inside a tie stays as it was.
TEST(Scoring, TiesShareAPlaceRange) {
    SetUpTournament(2, 12, 4, 7);
    const int sum[] = {0, 2, 5, 2, 2, 5, 0, 2};
    const int r[] = {0, 43, 50, 43, 40, 50, 0, 43};
    for (int i = 1; i <= 7; ++i) {
        Players[i].Sum = sum[i];
        Players[i].R = r[i];
        Players[i].Place = i;
    }
    RankPlayers();
    const auto ranges = SharedPlaces();
    // 2 and 5 lead with 5/50; 1, 3 and 7 tie on 2/43; 4 has 2/40; 6 is last.
    const std::vector<std::string> expected = {"", "3–5", "1–2", "3–5", "6", "1–2", "7", "3–5"};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(PlaceText(ranges[i]), expected[i]) << "player " << i;
    EXPECT_EQ(ranges[4].First, Players[4].Place);
    EXPECT_EQ(ranges[6].Last, 7);
    // Nobody registered, nothing shared.
    SetUpTournament(2, 12, 4, 0);
    EXPECT_EQ(SharedPlaces()[1].First, 0);
}
