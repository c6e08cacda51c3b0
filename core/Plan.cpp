// SPDX-License-Identifier: GPL-3.0-or-later
// The planned draw: the line-ups of a schedule made over the seats, with the players put on seats
// by the first tour's line-up and late players on the seats it left empty. Everything is derived
// again from the tables at each draw, so a resumed tournament draws as it would have.
#include <algorithm>
#include <memory>
#include <mutex>
#include <numeric>
#include <vector>

#include "Internal.h"
#include "PlanDesign.h"
#include "TourData.h"

namespace TourData {

namespace {

using detail::SeatPlan;

// A repair starts close to a good line-up: a quarter of a search draw's work is plenty.
constexpr long RepairWork = 500'000;

std::mutex planMutex;
struct PlanKey {
    int teams = -1, perTeam = -1, tours = -1;
    bool operator==(const PlanKey&) const = default;
};
PlanKey planKey;
std::shared_ptr<const SeatPlan> plan;

std::shared_ptr<const SeatPlan> PlanFor(int teams, int perTeam, int tours) {
    const std::lock_guard lock(planMutex);
    const PlanKey key{teams, perTeam, tours};
    if (!plan || planKey != key) {
        plan = std::make_shared<const SeatPlan>(detail::MakeSeatPlan(teams, perTeam, tours));
        planKey = key;
    }
    return plan;
}

// `count` seats for the players missing at tour 1, in the order late players take them: no two
// share a block in as many of the first tours as can be had, so that each makes a short team of
// one seat less, and the seats left empty longest (the last) are the most apart. Seats that meet
// few others in those tours are taken first.
std::vector<int> EmptySeats(const SeatPlan& p, int count) {
    const int seats = p.Seats();
    if (count <= 0) return {};
    std::vector<int> firstMeeting(static_cast<std::size_t>(seats) * seats, p.Tours());
    for (int t = p.Tours() - 1; t >= 0; --t) {
        for (int a = 0; a < seats; ++a) {
            for (int b = 0; b < seats; ++b) {
                if (a != b && p.block[t][a] == p.block[t][b]) firstMeeting[a * seats + b] = t;
            }
        }
    }
    std::vector<int> chosen;  // the most apart first
    std::vector<char> taken(seats, 0);
    for (int upto = p.Tours(); upto >= 1 && static_cast<int>(chosen.size()) < count; --upto) {
        std::vector<int> degree(seats, 0), order(seats);
        for (int a = 0; a < seats; ++a) {
            for (int b = 0; b < seats; ++b) degree[a] += firstMeeting[a * seats + b] < upto;
        }
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return degree[a] < degree[b]; });
        for (int a : order) {
            if (taken[a] || static_cast<int>(chosen.size()) == count) continue;
            const bool apart = std::all_of(chosen.begin(), chosen.end(), [&](int b) {
                return firstMeeting[a * seats + b] >= upto;
            });
            if (apart) {
                chosen.push_back(a);
                taken[a] = 1;
            }
        }
    }
    // More empty seats than blocks: the repair sees to the sizes.
    for (int a = 0; a < seats && static_cast<int>(chosen.size()) < count; ++a) {
        if (!taken[a]) chosen.push_back(a);
    }
    std::reverse(chosen.begin(), chosen.end());
    return chosen;
}

// The player on each seat (0: none). Tour 1's teams take the first tour's blocks, its short teams
// the blocks of the empty seats, each team's players in order on its block's seats in order;
// players without a team in tour 1 take the empty seats in the order they registered.
std::vector<int> Seating(const SeatPlan& p) {
    const DistrRow& first = Distr[1];
    const int seats = p.Seats();
    std::vector<int> size(Nteam + 1, 0), seated(seats, 0);
    int present = 0;
    for (int i = 1; i <= Nplayers; ++i) {
        if (first[i] >= 1 && first[i] <= Nteam) {
            ++size[first[i]];
            ++present;
        }
    }
    const std::vector<int> empty = EmptySeats(p, seats - present);
    std::vector<char> isEmpty(seats, 0);
    for (int s : empty) isEmpty[s] = 1;

    std::vector<int> blocks;  // those of the empty seats first
    for (int s : empty) {
        const int b = p.block[0][s];
        if (std::find(blocks.begin(), blocks.end(), b) == blocks.end()) blocks.push_back(b);
    }
    for (int b = 0; b < p.teams; ++b) {
        if (std::find(blocks.begin(), blocks.end(), b) == blocks.end()) blocks.push_back(b);
    }
    std::vector<int> teams(Nteam);
    std::iota(teams.begin(), teams.end(), 1);
    std::stable_sort(teams.begin(), teams.end(), [&](int a, int b) { return size[a] < size[b]; });

    std::vector<int> free;
    for (int k = 0; k < Nteam; ++k) {
        std::vector<int> inBlock;
        for (int s = 0; s < seats; ++s) {
            if (p.block[0][s] == blocks[k] && !isEmpty[s]) inBlock.push_back(s);
        }
        for (int s : empty) {
            if (p.block[0][s] == blocks[k]) inBlock.push_back(s);
        }
        std::size_t next = 0;
        for (int i = 1; i <= Nplayers && next < inBlock.size(); ++i) {
            if (first[i] == teams[k]) seated[inBlock[next++]] = i;
        }
    }
    for (int s : empty) {
        if (seated[s] == 0) free.push_back(s);
    }
    for (int s = 0; s < seats; ++s) {
        if (seated[s] == 0 && !isEmpty[s]) free.push_back(s);
    }
    std::size_t next = 0;
    for (int i = 1; i <= Nplayers && next < free.size(); ++i) {
        if (first[i] == 0) seated[free[next++]] = i;
    }
    return seated;
}

// The plan's tour `t` (0-based) with the players on their seats; the fullest blocks get the
// highest numbers, so that short teams come first as the seat rule has them.
DistrRow PlanLineup(const SeatPlan& p, int t, const std::vector<int>& seated) {
    std::vector<int> filled(p.teams, 0);
    for (int s = 0; s < p.Seats(); ++s) filled[p.block[t][s]] += seated[s] != 0;
    std::vector<int> blocks(p.teams), number(p.teams);
    std::iota(blocks.begin(), blocks.end(), 0);
    std::stable_sort(blocks.begin(), blocks.end(),
                     [&](int a, int b) { return filled[a] < filled[b]; });
    for (int k = 0; k < p.teams; ++k) number[blocks[k]] = k + 1;
    DistrRow row{};
    for (int s = 0; s < p.Seats(); ++s) {
        if (seated[s] != 0) row[seated[s]] = static_cast<std::uint8_t>(number[p.block[t][s]]);
    }
    return row;
}

// Moves players until every team has the size the seat rule gives it: a player without a team,
// then the last players of teams too full, into the first teams with room. Whether any moved.
bool FitSeatRule(DistrRow& row) {
    const auto wanted = [](int team) { return team <= Ndummy ? Ninte - 1 : Ninte; };
    std::vector<int> size(Nteam + 1, 0), moving;
    for (int i = 1; i <= Nplayers; ++i) {
        if (row[i] >= 1 && row[i] <= Nteam) {
            ++size[row[i]];
        } else {
            moving.push_back(i);
        }
    }
    for (int i = Nplayers; i >= 1; --i) {
        if (row[i] >= 1 && row[i] <= Nteam && size[row[i]] > wanted(row[i])) {
            --size[row[i]];
            moving.push_back(i);
        }
    }
    int team = 1;
    for (int i : moving) {
        while (team <= Nteam && size[team] >= wanted(team)) ++team;
        if (team > Nteam) break;
        row[i] = static_cast<std::uint8_t>(team);
        ++size[team];
    }
    return !moving.empty();
}

// How many same-team pairs of `row` will have met n times after tour `tour`, by n (0 and 1 are
// left at zero: first meetings are no fault).
std::vector<int> RepeatsByLevel(int tour, const DistrRow& row) {
    std::vector<int> byLevel(MaxTours + 2, 0);
    for (int i = 1; i <= Nplayers; ++i) {
        if (row[i] == 0) continue;
        for (int j = i + 1; j <= Nplayers; ++j) {
            if (row[j] != row[i]) continue;
            int met = 1;
            for (int t = 1; t < tour; ++t) met += Distr[t][i] != 0 && Distr[t][i] == Distr[t][j];
            if (met >= 2) ++byLevel[met];
        }
    }
    return byLevel;
}

// Whether `a` has fewer pairs at the highest level where the two differ.
bool FewerRepeats(const std::vector<int>& a, const std::vector<int>& b) {
    for (std::size_t level = a.size(); level-- > 2;) {
        if (a[level] != b[level]) return a[level] < b[level];
    }
    return false;
}

}  // namespace

int PlannedTours(int teams, int perTeam, int tours) {
    return PlanFor(teams, perTeam, tours)->Tours();
}

bool PlanMade(int teams, int perTeam, int tours) {
    const std::unique_lock lock(planMutex, std::try_to_lock);
    return lock.owns_lock() && plan && planKey == PlanKey{teams, perTeam, tours};
}

void PlannedDistribution(int tour, DistrRow& row) {
    if (tour <= 1 || Nteam < 2 || Ninte < 2 || !DummiesValid()) {
        SearchDistribution(tour, row);
        return;
    }
    const std::shared_ptr<const SeatPlan> p = PlanFor(Nteam, Ninte, Ntour);
    if (tour > p->Tours() || p->teams != Nteam) {
        SearchDistribution(tour, row);
        return;
    }
    DistrRow lineup = PlanLineup(*p, tour - 1, Seating(*p));
    const bool moved = FitSeatRule(lineup);
    std::vector<int> repeats = RepeatsByLevel(tour, lineup);
    const bool clean = std::all_of(repeats.begin(), repeats.end(), [](int n) { return n == 0; });
    if (!moved && clean) {
        row = lineup;
        return;
    }
    // The plan does not fit the tour as it is: mend its line-up with the search's moves, and take
    // the search's own line-up when that repeats less at the highest level.
    detail::ImproveLineup(tour, lineup, RepairWork);
    repeats = RepeatsByLevel(tour, lineup);
    if (std::any_of(repeats.begin(), repeats.end(), [](int n) { return n != 0; })) {
        DistrRow own{};
        SearchDistribution(tour, own);
        if (FewerRepeats(RepeatsByLevel(tour, own), repeats)) lineup = own;
    }
    row = lineup;
}

}  // namespace TourData
