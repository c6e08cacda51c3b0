// SPDX-License-Identifier: GPL-3.0-or-later
// The search draw: what it minimises, real meetings only, the short seats, determinism, and that
// StartNextTour draws with the method chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "TourData.h"
#include "draw_field.h"

using namespace TourData;

namespace {

// The line-up as sets of players, so that the teams' numbers do not matter.
using Teams = std::set<std::set<int>>;
Teams TeamsOf(const DistrRow& row) {
    std::vector<std::set<int>> teams(Nteam + 1);
    for (int i = 1; i <= Nplayers; ++i) teams[row[i]].insert(i);
    return {teams.begin() + 1, teams.end()};
}

// The players' earlier short seats, by player.
std::vector<int> ShortSeatsBefore(int tour) {
    std::vector<int> seats(Nplayers + 1, 0);
    for (int i = 1; i <= Nplayers; ++i) {
        for (int t = 1; t < tour; ++t) {
            int size = 0;
            for (int j = 1; j <= Nplayers; ++j)
                size += Distr[t][i] != 0 && Distr[t][j] == Distr[t][i];
            seats[i] += Distr[t][i] != 0 && size < Ninte;
        }
    }
    return seats;
}

// The objective written out plainly: first the short teams' players whose earlier short seats
// are already 4 above the fewest; then same-team pairs counted by earlier real meetings, the most
// met first, down to second meetings; then the earlier short seats of the short teams' players.
std::vector<int> Objective(int tour, const DistrRow& row) {
    std::vector<int> pairsAt(MaxTours + 1, 0);
    for (int i = 1; i <= Nplayers; ++i) {
        for (int j = i + 1; j <= Nplayers; ++j) {
            if (row[i] != row[j]) continue;
            int met = 0;
            for (int t = 1; t < tour; ++t) met += Distr[t][i] != 0 && Distr[t][i] == Distr[t][j];
            ++pairsAt[met];
        }
    }
    const std::vector<int> seats = ShortSeatsBefore(tour);
    const int fewest = *std::min_element(seats.begin() + 1, seats.end());
    int ahead = 0, shortSeats = 0;
    for (int i = 1; i <= Nplayers; ++i) {
        if (row[i] > Ndummy || Ndummy == Nteam) continue;
        ahead += seats[i] >= fewest + 4;
        shortSeats += seats[i];
    }
    std::vector<int> objective{ahead};
    objective.insert(objective.end(), pairsAt.rbegin(), pairsAt.rend() - 1);  // most met first
    objective.push_back(shortSeats);
    return objective;
}

// The best objective over every line-up of the field, found by trying them all.
std::vector<int> BestObjective(int tour) {
    std::vector<int> left(Nteam + 1), best;
    for (int team = 1; team <= Nteam; ++team) left[team] = team <= Ndummy ? Ninte - 1 : Ninte;
    DistrRow row{};
    std::function<void(int)> seat = [&](int player) {
        if (player > Nplayers) {
            const auto objective = Objective(tour, row);
            if (best.empty() || objective < best) best = objective;
            return;
        }
        for (int team = 1; team <= Nteam; ++team) {
            if (left[team] == 0) continue;
            --left[team];
            row[player] = static_cast<std::uint8_t>(team);
            seat(player + 1);
            ++left[team];
        }
    };
    seat(1);
    return best;
}

struct KnownCase {
    const char* name;
    int teams, perTeam, players;
    std::vector<std::string> earlier;
    std::vector<Teams> best;  // every line-up that is best
};

TEST(Search, FindsTheLineUpKnownToBeBest) {
    const KnownCase cases[] = {
        // Rows, then columns of a 3 x 3 square: only its two diagonal directions repeat nobody.
        {"no second meeting where none is needed",
         3,
         3,
         9,
         {"111222333", "123123123"},
         {{{1, 5, 9}, {2, 6, 7}, {3, 4, 8}}, {{1, 6, 8}, {2, 4, 9}, {3, 5, 7}}}},
        // The only line-up without a third meeting has twelve second ones; the next best has four
        // of each: fewer repeats, but third meetings.
        {"third meetings outweigh any number of second ones",
         2,
         4,
         8,
         {"11112222", "11221122", "12121212"},
         {{{1, 4, 6, 7}, {2, 3, 5, 8}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpField(c.teams, c.perTeam, c.players);
        SetTours(c.earlier);
        const int tour = static_cast<int>(c.earlier.size()) + 1;
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            SeedRandom(seed);
            DistrRow row;
            SearchDistribution(tour, row);
            EXPECT_NE(std::find(c.best.begin(), c.best.end(), TeamsOf(row)), c.best.end())
                << "seed " << seed;
        }
    }
}

struct SmallField {
    int teams, perTeam, players;
};

TEST(Search, ReachesTheBestOfAllLineUpsInSmallFields) {
    // Random earlier tours, sparse to dense, against a trial of every line-up.
    for (const SmallField f :
         {SmallField{3, 3, 9}, SmallField{2, 4, 8}, SmallField{3, 4, 10}, SmallField{2, 5, 9}}) {
        for (int tour : {2, 3, 5, 9}) {
            SCOPED_TRACE(std::to_string(f.players) + " players, tour " + std::to_string(tour));
            SetUpField(f.teams, f.perTeam, f.players);
            SeedRandom(static_cast<std::uint64_t>(100 * f.players + tour));
            for (int t = 1; t < tour; ++t) RandomDistribution(Distr[t]);
            DistrRow row;
            SearchDistribution(tour, row);
            EXPECT_EQ(Objective(tour, row), BestObjective(tour));
        }
    }
}

TEST(Search, MeetingsAreRealOnlyTourMissedIsNoMeeting) {
    // Players 7 and 8 joined after tour 4 (team 0 before) and never met; the only line-up without
    // a repeat puts them together. Counting team 0 as a meeting would keep them apart.
    SetUpField(2, 4, 8);
    SetTours({"12120000", "12210000", "12001200", "12002100"});
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SeedRandom(seed);
        DistrRow row;
        SearchDistribution(5, row);
        EXPECT_EQ(TeamsOf(row), (Teams{{1, 2, 7, 8}, {3, 4, 5, 6}})) << "seed " << seed;
    }
}

TEST(Search, ShortSeatsGoToThoseWhoSatShortLeast) {
    // 15 players in 4 teams of 4, team 1 one short. Players 1..3 were the short team of tour 1.
    // Four tour-1 teams spread over four new ones without repeats leave one new team without a
    // player of the short team: that one is the new short team.
    SetUpField(4, 4, 15);
    ASSERT_EQ(Ndummy, 1);
    SetTours({"111222233334444"});
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SeedRandom(seed);
        DistrRow row;
        SearchDistribution(2, row);
        EXPECT_EQ(TeamSizes(row), (std::vector<int>{3, 4, 4, 4}));
        // nobody meets again, and the short team's players never sat short
        EXPECT_EQ(Objective(2, row), (std::vector<int>(MaxTours + 2, 0))) << "seed " << seed;
        for (int i = 1; i <= 3; ++i) EXPECT_NE(row[i], 1) << "player " << i << " seed " << seed;
    }
}

TEST(Search, NoPlayerSitsShortMoreThanFourTimesAboveTheFewest) {
    // 5 players in teams of 2 and 3; players 1 and 2 were the short team four times. Sitting
    // short again would put one of them 5 above players 3..5, so a pair of those sits short
    // although that repeats two pairs a fifth time where one of the others would repeat one.
    SetUpField(2, 3, 5);
    SetTours({"11222", "11222", "11222", "11222"});
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SeedRandom(seed);
        DistrRow row;
        SearchDistribution(5, row);
        EXPECT_EQ(TeamSizes(row), (std::vector<int>{2, 3}));
        EXPECT_NE(row[1], 1) << "seed " << seed;
        EXPECT_NE(row[2], 1) << "seed " << seed;
    }
}

TEST(Search, KeepsTheTeamSizes) {
    for (const SmallField f : {SmallField{3, 6, 18}, SmallField{4, 6, 20}, SmallField{4, 6, 22},
                               SmallField{35, 6, 210}, SmallField{1, 4, 4}}) {
        SCOPED_TRACE(std::to_string(f.players) + " players");
        SetUpField(f.teams, f.perTeam, f.players);
        SeedRandom(8);
        for (int t = 1; t <= 3; ++t) RandomDistribution(Distr[t]);
        DistrRow row;
        row.fill(9);  // a scratch row with leftovers
        SearchDistribution(4, row);
        std::vector<int> sizes(f.teams, f.perTeam);
        for (int team = 0; team < Ndummy; ++team) --sizes[team];
        EXPECT_EQ(TeamSizes(row), sizes);
    }
}

std::array<DistrRow, MaxTours + 1> PlayTournament(std::uint64_t seed, std::uint8_t method) {
    SetUpField(8, 4, 30);
    Nques = 48;
    Nqint = 4;
    CalcTours();
    DrawMethod = method;
    SeedRandom(seed);
    while (ToursBuilt < Ntour) StartNextTour();
    return Distr;
}

TEST(Search, SameSeedSameLineUps) {
    const auto first = PlayTournament(21, DrawSearch);
    EXPECT_EQ(PlayTournament(21, DrawSearch), first);
    EXPECT_NE(PlayTournament(22, DrawSearch), first);
}

TEST(Search, StartNextTourDrawsWithTheMethodChosen) {
    // Each tour drawn by the method chosen just before it, from where the generator stands.
    SetUpField(4, 6, 22);
    Nques = 48;
    Nqint = 4;
    CalcTours();
    SeedRandom(31);
    for (int tour = 1; tour <= 6; ++tour) {
        DrawMethod = tour % 2 == 0 ? DrawSearch : DrawBestOfRandom;
        DistrRow expected;
        SeedRandom(300 + tour);
        if (DrawMethod == DrawSearch) {
            SearchDistribution(tour, expected);
        } else {
            BestDistribution(tour, expected);
        }
        SeedRandom(300 + tour);
        StartNextTour();
        EXPECT_EQ(Distr[tour], expected) << "tour " << tour;
    }
    InitData();
    EXPECT_EQ(DrawMethod, DrawBestOfRandom);
}

TEST(Search, TheSearchBeatsTheBestOfRandomOverATournament) {
    // 30 players in 8 teams of 4 over 12 tours: the search keeps every pair to two meetings and
    // repeats far less than the best of 5000 random line-ups.
    auto pairsMetTwice = [](const std::array<DistrRow, MaxTours + 1>& distr, int& most) {
        int twice = 0;
        most = 0;
        for (int i = 1; i <= Nplayers; ++i) {
            for (int j = i + 1; j <= Nplayers; ++j) {
                int met = 0;
                for (int t = 1; t <= Ntour; ++t) met += distr[t][i] == distr[t][j];
                twice += met >= 2;
                most = std::max(most, met);
            }
        }
        return twice;
    };
    int mostRandom = 0, mostSearch = 0;
    const int random = pairsMetTwice(PlayTournament(5, DrawBestOfRandom), mostRandom);
    const int search = pairsMetTwice(PlayTournament(5, DrawSearch), mostSearch);
    EXPECT_LE(mostSearch, 2);
    EXPECT_GT(mostRandom, 2);
    EXPECT_LT(search * 2, random);
}

}  // namespace
