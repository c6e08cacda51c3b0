// SPDX-License-Identifier: GPL-3.0-or-later
// The team draw: line-up sizes, the repeat penalty, the best of 5000 candidates, starting a tour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TourData.h"
#include "draw_field.h"

using namespace TourData;

namespace {

struct SizeCase {
    const char* name;
    int teams, perTeam, players;
    std::vector<int> sizes;
};

TEST(Draw, TeamsAreFilledInOrderTheFirstOnesOneShort) {
    const SizeCase cases[] = {
        {"three full teams", 3, 6, 18, {6, 6, 6}},
        {"four teams of 5", 4, 6, 20, {5, 5, 5, 5}},
        {"two short, two full", 4, 6, 22, {5, 5, 6, 6}},
        {"teams of 4, one short", 3, 4, 11, {3, 4, 4}},
        {"largest field", 35, 6, 210, std::vector<int>(35, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpField(c.teams, c.perTeam, c.players);
        ASSERT_TRUE(DummiesValid());
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            SeedRandom(seed);
            DistrRow row;
            row.fill(9);  // a scratch row with leftovers
            RandomDistribution(row);
            EXPECT_EQ(TeamSizes(row), c.sizes);
        }
        DistrRow best;
        BestDistribution(4, best);
        EXPECT_EQ(TeamSizes(best), c.sizes);
    }
}

TEST(Draw, EveryPlayerLandsInEveryTeamAsOftenAsItsSeatsSay) {
    // 22 players in teams of 5, 5, 6, 6: over many draws, a player sits in each team about
    // as often as the team has seats (5/22, 5/22, 6/22, 6/22).
    SetUpField(4, 6, 22);
    SeedRandom(2024);
    const int draws = 22000;
    std::vector<std::vector<int>> seen(Nplayers + 1, std::vector<int>(Nteam + 1, 0));
    DistrRow row;
    for (int d = 0; d < draws; ++d) {
        RandomDistribution(row);
        for (int i = 1; i <= Nplayers; ++i) ++seen[i][row[i]];
    }
    for (int i = 1; i <= Nplayers; ++i) {
        for (int team = 1; team <= Nteam; ++team) {
            const double expected = draws * (team <= 2 ? 5.0 : 6.0) / 22;
            EXPECT_NEAR(seen[i][team], expected, expected * 0.1)
                << "player " << i << " team " << team;
        }
    }
}

TEST(Draw, FirstTourIsOneDrawThatTheSeedFixes) {
    SetUpField(4, 6, 22);
    DistrRow a, b, plain;
    SeedRandom(77);
    BestDistribution(1, a);
    SeedRandom(77);
    BestDistribution(1, b);
    SeedRandom(77);
    RandomDistribution(plain);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, plain);
}

TEST(Draw, SecondTourKeepsTheFirstCandidateAsEveryOneCostsNothing) {
    SetUpField(2, 4, 8);
    SeedRandom(5);
    RandomDistribution(Distr[1]);
    SeedRandom(6);
    DistrRow first, draw5001;
    RandomDistribution(first);
    EXPECT_EQ(DistributionCost(2, first), 0u);
    for (int n = 2; n <= 5001; ++n) RandomDistribution(draw5001);

    SeedRandom(6);
    DistrRow best, nextDraw;
    BestDistribution(2, best);
    EXPECT_EQ(best, first);
    // No early stop at cost 0: all 5000 candidates were drawn, so the next draw is the 5001st.
    RandomDistribution(nextDraw);
    EXPECT_EQ(nextDraw, draw5001);
}

struct CostCase {
    const char* name;
    std::vector<std::string> earlier;
    std::string candidate;
    std::uint32_t cost;
};

TEST(Draw, CostCountsSameTeamPairsByTheirEarlierMeetings) {
    const CostCase cases[] = {
        {"first tour costs nothing", {}, "1122", 0},
        {"one earlier meeting is free", {"1122"}, "1122", 0},
        {"third meeting costs 1", {"1122", "1122"}, "1122", 2},
        {"fourth meeting costs 16", {"1122", "1122", "1122"}, "1123", 16},
        {"fifth meeting costs 81", {"1122", "1122", "1122", "1122"}, "1122", 81 + 81},
        {"pairs apart cost nothing", {"1122", "1122", "1122"}, "1212", 0},
        // players 3 and 4 joined after tour 1 (team 0 there), then met in tours 2 and 3
        {"late joiners count the tour they both missed", {"1100", "1211", "2122"}, "1122", 16},
        {"team 0 in the candidate is no team", {"1100", "1100", "1100"}, "1100", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpField(2, 4, 4);
        SetTours(c.earlier);
        EXPECT_EQ(DistributionCost(static_cast<int>(c.earlier.size()) + 1, Row(c.candidate)),
                  c.cost);
    }
}

TEST(Draw, BestIsTheFirstCheapestOf5000PlainDraws) {
    // The search must pick exactly what drawing 5000 line-ups and costing each in full picks.
    struct Field {
        int teams, perTeam, players, tour, lateJoiners;
    };
    for (const Field f : {Field{3, 4, 12, 6, 0}, Field{4, 6, 22, 9, 0}, Field{12, 6, 72, 12, 0},
                          Field{4, 6, 22, 4, 8}}) {
        SCOPED_TRACE(std::to_string(f.players) + " players, tour " + std::to_string(f.tour));
        SetUpField(f.teams, f.perTeam, f.players);
        SeedRandom(1000 + f.players);
        for (int t = 1; t < f.tour; ++t) RandomDistribution(Distr[t]);
        // The last ones joined after tour 2: team 0 there, which counts as a meeting.
        for (int t = 1; t <= 2; ++t) {
            for (int i = f.players - f.lateJoiners + 1; i <= f.players; ++i) Distr[t][i] = 0;
        }

        SeedRandom(99);
        DistrRow kept{}, candidate{};
        std::uint32_t best = 0;
        for (int n = 0; n < 5000; ++n) {
            RandomDistribution(candidate);
            const std::uint32_t cost = DistributionCost(f.tour, candidate);
            if (n == 0 || cost < best) {
                best = cost;
                kept = candidate;
            }
        }
        DistrRow nextAfterPlain;
        RandomDistribution(nextAfterPlain);
        SeedRandom(99);
        DistrRow chosen;
        chosen.fill(7);
        BestDistribution(f.tour, chosen);
        EXPECT_EQ(chosen, kept);
        EXPECT_EQ(DistributionCost(f.tour, chosen), best);
        // Exactly 5000 candidates were drawn: the generator stands where the plain loop left it.
        DistrRow nextAfterSearch;
        RandomDistribution(nextAfterSearch);
        EXPECT_EQ(nextAfterSearch, nextAfterPlain);
    }
}

TEST(Draw, BestDrawAvoidsRepeatedTeamMates) {
    // 12 players, 3 teams of 4, after 5 tours in the same line-up: a repeat of any of those
    // pairs costs (5-1)^4. Four players from three old teams always bring one pair together,
    // so the cheapest draw has exactly one old pair in each team.
    SetUpField(3, 4, 12);
    for (int t = 1; t <= 5; ++t) Distr[t] = Row("111122223333");
    SeedRandom(3);
    DistrRow chosen;
    BestDistribution(6, chosen);
    EXPECT_EQ(DistributionCost(6, Row("111122223333")), 18u * 256);
    EXPECT_EQ(DistributionCost(6, chosen), 3u * 256);
}

TEST(Draw, StartNextTourAdvancesAndDraws) {
    SetUpField(4, 6, 22);
    Nques = 50;
    CalcTours();
    SeedRandom(11);
    StartNextTour();
    EXPECT_EQ(ToursBuilt, 1);
    EXPECT_EQ(CurTour, 1);
    for (int q = 1; q <= Nques; ++q) EXPECT_EQ(QValue[q], 4) << q;
    EXPECT_EQ(TeamSizes(Distr[1]), (std::vector<int>{5, 5, 6, 6}));

    QValue[3] = 1;  // marks made in tour 1 keep their values
    CurTour = 1;
    StartNextTour();
    EXPECT_EQ(ToursBuilt, 2);
    EXPECT_EQ(CurTour, 1);
    EXPECT_EQ(QValue[3], 1);
    EXPECT_EQ(TeamSizes(Distr[2]), (std::vector<int>{5, 5, 6, 6}));
}

struct RefusedCase {
    const char* name;
    int teams, players, questions, builtBefore;
};

TEST(Draw, StartNextTourRefusedChangesNothing) {
    const RefusedCase cases[] = {
        {"seat rule broken", 3, 19, 48, 0},
        {"tour rule broken", 3, 18, 17, 0},  // 17 questions of 6
        {"all tours started", 3, 18, 12, 3},
        {"no teams", 0, 0, 48, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpField(c.teams, 6, c.players);
        Nques = c.questions;
        Nqint = c.questions == 17 ? 6 : 4;
        CalcTours();
        ToursBuilt = c.builtBefore;
        const auto distr = Distr;
        const auto values = QValue;
        const int curTour = CurTour;
        StartNextTour();
        EXPECT_EQ(ToursBuilt, c.builtBefore);
        EXPECT_EQ(CurTour, curTour);
        EXPECT_EQ(Distr, distr);
        EXPECT_EQ(QValue, values);
    }
}

}  // namespace

namespace {
void StartTours(int count) {
    for (int t = 0; t < count; ++t) StartNextTour();
}
}  // namespace

TEST(UndoTour, TakesBackAnUnmarkedLastTourOnly) {
    SetUpField(4, 6, 22);
    SeedRandom(5);
    StartTours(2);
    ASSERT_EQ(ToursBuilt, 2);
    const DistrRow first = Distr[1];

    ToggleAnswer(2, 2, 1);
    EXPECT_FALSE(LastTourUnmarked());
    EXPECT_FALSE(UndoLastTour());
    EXPECT_EQ(ToursBuilt, 2);

    ToggleAnswer(2, 2, 1);  // unmarked again
    CurTour = 2;
    ASSERT_TRUE(UndoLastTour());
    EXPECT_EQ(ToursBuilt, 1);
    EXPECT_EQ(CurTour, 1);
    EXPECT_EQ(Distr[1], first);
    EXPECT_TRUE(std::all_of(Distr[2].begin(), Distr[2].end(), [](auto v) { return v == 0; }));
    StartNextTour();
    EXPECT_EQ(ToursBuilt, 2);
    EXPECT_EQ(TeamSizes(Distr[2]), (std::vector<int>{5, 5, 6, 6}));
}

TEST(UndoTour, TheFirstTourReturnsToBeforeTheStart) {
    SetUpField(4, 6, 22);
    EXPECT_FALSE(UndoLastTour());  // nothing started
    StartTours(1);
    ASSERT_TRUE(UndoLastTour());
    EXPECT_EQ(ToursBuilt, 0);
    EXPECT_EQ(CurTour, 0);
    // A changed field gets its question values from the new first tour.
    Nteam = 5;
    Ninte = 5;
    CalcDummies();
    StartTours(1);
    EXPECT_EQ(QValue[1], 5);
}
