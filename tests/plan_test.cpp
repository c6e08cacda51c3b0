// SPDX-License-Identifier: GPL-3.0-or-later
// The planned draw: its schedules never repeat a pair, whole tournaments reach the repeat-free
// tours each field allows with all players and with late ones, every line-up keeps the seat rule,
// it ends no worse than the search, and it is deterministic.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlanDesign.h"
#include "TourData.h"
#include "draw_field.h"

using namespace TourData;

namespace {

constexpr int Tours = 26;

// What a whole tournament showed.
struct Played {
    int repeatFree = 0;    // tours before the first second meeting
    int most = 0;          // most meetings of one pair after the last tour
    int seatSpread = 0;    // short-team seats, most minus fewest, after the last tour
    bool seatRule = true;  // every line-up: every player in a team, sizes by the seat rule
};

// `late` players register before tour 2 (half) and tour 3 (the rest).
Played Play(int teams, int perTeam, int players, std::uint8_t method, std::uint64_t seed,
            int late = 0) {
    SetUpField(teams, perTeam, players - late);
    SeedRandom(seed);
    DrawMethod = method;
    Nqint = 3;
    Nques = 3 * Tours;
    CalcTours();
    const int stride = players + 1;
    std::vector<int> met(static_cast<std::size_t>(stride) * stride, 0), shortSeats(stride, 0);
    Played result;
    for (int t = 1; t <= Tours; ++t) {
        if (t == 2 || t == 3) {
            const int joining = t == 2 ? late / 2 : late - late / 2;
            for (int k = 0; k < joining; ++k) RegisterPlayer("Поздний", 0);
            CalcDummies();
        }
        StartNextTour();
        EXPECT_EQ(ToursBuilt, t);
        std::vector<int> size(Nteam + 1, 0);
        for (int i = 1; i <= Nplayers; ++i) {
            if (Distr[t][i] < 1 || Distr[t][i] > Nteam) {
                result.seatRule = false;
                continue;
            }
            ++size[Distr[t][i]];
        }
        for (int team = 1; team <= Nteam; ++team) {
            result.seatRule &= size[team] == (team <= Ndummy ? Ninte - 1 : Ninte);
        }
        bool repeat = false;
        for (int i = 1; i <= Nplayers; ++i) {
            if (Distr[t][i] == 0) continue;
            shortSeats[i] += size[Distr[t][i]] < Ninte;
            for (int j = i + 1; j <= Nplayers; ++j) {
                if (Distr[t][i] != Distr[t][j]) continue;
                const int m = ++met[i * stride + j];
                repeat |= m >= 2;
                result.most = std::max(result.most, m);
            }
        }
        if (!repeat && result.repeatFree == t - 1) result.repeatFree = t;
    }
    const auto [fewest, most] = std::minmax_element(shortSeats.begin() + 1, shortSeats.end());
    result.seatSpread = *most - *fewest;
    return result;
}

struct Field {
    const char* name;
    int teams, perTeam, players;
    int repeatFree, repeatFreeLate;  // all present, and with 10 % joining before tours 2 and 3
};

const Field Fields[] = {
    {"p24_6x4", 6, 4, 24, 7, 7},       {"p32_8x4", 8, 4, 32, 9, 9},
    {"p36_6x6", 6, 6, 36, 3, 3},       {"p48_12x4", 12, 4, 48, 12, 12},
    {"p48_8x6", 8, 6, 48, 8, 8},       {"p58_10x6", 10, 6, 58, 7, 7},
    {"p120_20x6", 20, 6, 120, 14, 14}, {"p210_35x6", 35, 6, 210, 25, 24},
};

class WholeTournament : public testing::TestWithParam<Field> {};

TEST_P(WholeTournament, AllPresentRepeatFreeAndNoWorseThanTheSearchAtTheEnd) {
    const Field& f = GetParam();
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const Played planned = Play(f.teams, f.perTeam, f.players, DrawPlanned, seed);
        const Played searched = Play(f.teams, f.perTeam, f.players, DrawSearch, seed);
        EXPECT_GE(planned.repeatFree, f.repeatFree) << "seed " << seed;
        EXPECT_TRUE(planned.seatRule) << "seed " << seed;
        EXPECT_LE(planned.most, searched.most) << "seed " << seed;
        if (f.players < f.teams * f.perTeam) {
            EXPECT_LE(planned.seatSpread, 4) << "seed " << seed;
        }
    }
}

TEST_P(WholeTournament, LatePlayersTakeTheEmptySeats) {
    const Field& f = GetParam();
    const int late = (f.players + 5) / 10;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const Played planned = Play(f.teams, f.perTeam, f.players, DrawPlanned, seed, late);
        EXPECT_EQ(Nplayers, f.players);
        EXPECT_GE(planned.repeatFree, f.repeatFreeLate) << "seed " << seed;
        EXPECT_TRUE(planned.seatRule) << "seed " << seed;
        // Every field has short teams until the late players are in; late players start with
        // none and must catch up.
        EXPECT_LE(planned.seatSpread, 4) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, WholeTournament, testing::ValuesIn(Fields),
                         [](const testing::TestParamInfo<Field>& info) {
                             return std::string(info.param.name);
                         });

TEST(PlanDesign, FieldAndRingPlansNeverRepeatAPair) {
    const int prime_powers[] = {2, 3, 4, 5, 7, 8, 9, 11, 13, 16, 17, 19, 23, 25, 27, 29, 31, 32};
    for (int q : prime_powers) {
        for (int size = 2; size <= std::min(q, 6); ++size) {
            const detail::SeatPlan plan = detail::AffinePlan(q, size);
            EXPECT_EQ(plan.Tours(), q + (q % size == 0 ? 1 : 0)) << q << " x " << size;
            EXPECT_TRUE(detail::RepeatFree(plan)) << q << " x " << size;
        }
    }
    // No field: the integers mod teams, as many tours as no multiple of teams allows, and the
    // groups' tour when the size divides the teams.
    struct Ring {
        int teams, size, tours;
    };
    for (const Ring& r : {Ring{6, 4, 2}, Ring{10, 4, 5}, Ring{12, 4, 5}, Ring{6, 6, 3},
                          Ring{20, 6, 4}, Ring{35, 6, 7}}) {
        const detail::SeatPlan plan = detail::AffinePlan(r.teams, r.size);
        EXPECT_EQ(plan.Tours(), r.tours) << r.teams << " x " << r.size;
        EXPECT_TRUE(detail::RepeatFree(plan)) << r.teams << " x " << r.size;
    }
    EXPECT_EQ(detail::AffinePlan(5, 6).Tours(), 0);  // larger teams than there are teams
}

TEST(PlanDesign, TheCheckCatchesARepeatAndAWrongSize) {
    detail::SeatPlan plan = detail::AffinePlan(5, 4);
    ASSERT_TRUE(detail::RepeatFree(plan));
    detail::SeatPlan twice = plan;
    twice.block.push_back(plan.block[0]);
    EXPECT_FALSE(detail::RepeatFree(twice));
    detail::SeatPlan uneven = plan;  // one seat to the next block: one block too full
    uneven.block[0][0] = static_cast<std::uint8_t>((uneven.block[0][0] + 1) % 5);
    EXPECT_FALSE(detail::RepeatFree(uneven));
}

TEST(PlanDesign, CyclicPlansAreRepeatFreeAndTheSameEveryTime) {
    struct Case {
        int teams, size, m, classes, fixed;
    };
    for (const Case& c : {Case{6, 4, 7, 3, 3}, Case{10, 6, 6, 9, 6}, Case{12, 4, 11, 4, 4}}) {
        const detail::SeatPlan a =
            detail::CyclicPlan(c.teams, c.size, c.m, c.classes, c.fixed, 50'000'000, 0);
        ASSERT_EQ(a.Tours(), c.m) << c.teams << " x " << c.size;
        EXPECT_TRUE(detail::RepeatFree(a));
        EXPECT_EQ(detail::CyclicPlan(c.teams, c.size, c.m, c.classes, c.fixed, 50'000'000, 0).block,
                  a.block);
    }
    // Seats that do not add up give no plan.
    EXPECT_EQ(detail::CyclicPlan(6, 4, 7, 3, 2, 1'000'000, 0).Tours(), 0);
}

TEST(PlannedDraw, TheSameSeedGivesTheSameLineUpsEvenWithThePlanMadeAgain) {
    const auto lineups = [](bool remake) {
        SetUpField(10, 6, 58);
        SeedRandom(42);
        DrawMethod = DrawPlanned;
        Ntour = 12;
        std::vector<DistrRow> rows;
        for (int t = 1; t <= 9; ++t) {
            if (remake) PlannedTours(3, 4, 5);  // another field: the cached plan is dropped
            StartNextTour();
            rows.push_back(Distr[t]);
        }
        return rows;
    };
    EXPECT_EQ(lineups(false), lineups(true));
}

// Chosen after some tours drawn otherwise, the plan's line-ups meet pairs that met already: the
// draw mends them and is no worse at the highest level than the search from the same tables.
TEST(PlannedDraw, ChosenLateItIsNoWorseThanTheSearch) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SetUpField(8, 4, 31);
        SeedRandom(seed);
        Ntour = 12;
        DrawMethod = DrawBestOfRandom;
        for (int t = 1; t <= 4; ++t) StartNextTour();
        const auto top = [](const DistrRow& row) {
            int most = 0;
            for (int i = 1; i <= Nplayers; ++i) {
                for (int j = i + 1; j <= Nplayers; ++j) {
                    if (row[i] != row[j]) continue;
                    int met = 1;
                    for (int t = 1; t <= 4; ++t) met += Distr[t][i] == Distr[t][j];
                    most = std::max(most, met);
                }
            }
            return most;
        };
        DistrRow planned{}, searched{};
        SeedRandom(seed);
        PlannedDistribution(5, planned);
        SeedRandom(seed);
        SearchDistribution(5, searched);
        const std::vector<int> sizes = TeamSizes(planned);
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 3), 1) << "seed " << seed;
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 4), 7) << "seed " << seed;
        EXPECT_EQ(sizes[0], 3) << "the short team first, seed " << seed;
        EXPECT_LE(top(planned), top(searched)) << "seed " << seed;
    }
}

TEST(PlannedDraw, TinyFieldsAndTourOneDrawLikeTheSearch) {
    for (auto [teams, perTeam] : {std::pair{1, 4}, std::pair{4, 1}, std::pair{3, 4}}) {
        SetUpField(teams, perTeam, teams * perTeam);
        Ntour = 5;
        DistrRow planned{}, searched{};
        for (int tour = 1; tour <= 2; ++tour) {
            SeedRandom(7);
            PlannedDistribution(tour, planned);
            SeedRandom(7);
            SearchDistribution(tour, searched);
            if (tour == 1 || teams < 2 || perTeam < 2) {
                EXPECT_EQ(planned, searched);
            }
            TeamSizes(planned);
            Distr[tour] = planned;
        }
    }
}

}  // namespace
