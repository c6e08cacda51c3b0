// SPDX-License-Identifier: GPL-3.0-or-later
// How the planned draw's schedule is made: seats, not players, drawn into blocks tour by tour so
// that no two seats share a block twice. Not part of the public surface.
#pragma once

#include <cstdint>
#include <vector>

namespace TourData::detail {

// Seats 0..teams*size-1; block[tour][seat] is the seat's block (0..teams-1) in that tour, each
// block holding `size` seats. No two seats share a block in more than one tour.
struct SeatPlan {
    int teams = 0, size = 0;
    std::vector<std::vector<std::uint8_t>> block;
    int Tours() const { return static_cast<int>(block.size()); }
    int Seats() const { return teams * size; }
};

// Whether no two seats share a block twice and every block of every tour holds `size` seats.
bool RepeatFree(const SeatPlan& plan);

// Over GF(q), q = teams a prime power and size <= q: q tours from q - 1 orthogonal Latin squares
// (seat (i, x) sits in block x - b * i in tour b), one more when size divides q. For other numbers
// of teams the same over the integers mod q, with as many tours as that allows (at least 2). Empty
// when size > teams.
SeatPlan AffinePlan(int teams, int size);

// Seats as (x, class) with x in Z_m, plus `fixed` seats that every tour keeps in their block: one
// base tour, shifted by 0..m-1, gives m tours; the base tour is found by a local search over the
// pair differences that allows `work` steps (`used`: those it took), with its own generator
// started from `seed`. Empty when none was found.
SeatPlan CyclicPlan(int teams, int size, int m, int classes, int fixed, long work,
                    std::uint64_t seed, long* used = nullptr);

// Cyclic plans the quick scan of MakeSeatPlan misses, found by `make plans` (plan_table): the
// search's arguments, so that the plan is rebuilt from them and checked.
struct PlanHint {
    int teams, size, m, classes, fixed;
    std::uint64_t seed;
    long work;
};
const std::vector<PlanHint>& PlanHints();
// The work a cyclic plan gets in the scan (about a tenth of a second), and all of them together,
// so that a plan is made within about a third of a second.
constexpr long ScanWork = 10'000'000, ScanBudget = 20'000'000;

// The plan with the most repeat-free tours, at most `tours`, that the constructions above find
// for the field; the same for the same arguments on any machine.
SeatPlan MakeSeatPlan(int teams, int size, int tours);

}  // namespace TourData::detail
