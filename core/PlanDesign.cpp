// SPDX-License-Identifier: GPL-3.0-or-later
// The planned draw's schedules from finite fields, the check every schedule passes, and the
// choice among the constructions.
#include "PlanDesign.h"

#include <algorithm>

namespace TourData::detail {

namespace {

// GF(q) for q = p^n as addition and multiplication tables over 0..q-1, an element's base-p digits
// being its polynomial's coefficients.
struct Field {
    int q = 0;
    std::vector<int> add, mul;
    int Add(int a, int b) const { return add[a * q + b]; }
    int Mul(int a, int b) const { return mul[a * q + b]; }
    int Neg(int a) const {
        for (int b = 0; b < q; ++b) {
            if (Add(a, b) == 0) return b;
        }
        return 0;
    }
};

// A monic irreducible polynomial of degree n over GF(p), lowest coefficient first without the
// leading 1, for every prime power up to MaxTeams that is no prime.
bool Modulus(int p, int n, std::vector<int>& low) {
    struct Known {
        int p, n;
        std::vector<int> low;
    };
    static const Known known[] = {
        {2, 2, {1, 1}}, {2, 3, {1, 1, 0}}, {2, 4, {1, 1, 0, 0}}, {2, 5, {1, 0, 1, 0, 0}},
        {3, 2, {1, 0}}, {3, 3, {1, 2, 0}}, {5, 2, {2, 0}},
    };
    if (n == 1) {
        low = {0};
        return true;
    }
    for (const Known& k : known) {
        if (k.p == p && k.n == n) {
            low = k.low;
            return true;
        }
    }
    return false;
}

bool MakeField(int q, Field& field) {
    int p = 2;
    while (p <= q && q % p != 0) ++p;
    if (p > q || q < 2) return false;
    int n = 0;
    for (int r = q; r > 1; r /= p) {
        if (r % p != 0) return false;
        ++n;
    }
    std::vector<int> low;
    if (!Modulus(p, n, low)) return false;
    const auto digits = [&](int a) {
        std::vector<int> d(n);
        for (int i = 0; i < n; ++i, a /= p) d[i] = a % p;
        return d;
    };
    const auto number = [&](const std::vector<int>& d) {
        int a = 0;
        for (int i = n - 1; i >= 0; --i) a = a * p + d[i];
        return a;
    };
    field.q = q;
    field.add.assign(q * q, 0);
    field.mul.assign(q * q, 0);
    for (int a = 0; a < q; ++a) {
        for (int b = 0; b < q; ++b) {
            const std::vector<int> da = digits(a), db = digits(b);
            std::vector<int> sum(n), product(2 * n, 0);
            for (int i = 0; i < n; ++i) sum[i] = (da[i] + db[i]) % p;
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) product[i + j] = (product[i + j] + da[i] * db[j]) % p;
            }
            // x^n = -low, from the top down
            for (int k = 2 * n - 1; k >= n; --k) {
                const int c = product[k];
                product[k] = 0;
                for (int i = 0; i < n; ++i) {
                    product[k - n + i] = (product[k - n + i] + (p - low[i]) * c) % p;
                }
            }
            product.resize(n);
            field.add[a * q + b] = number(sum);
            field.mul[a * q + b] = number(product);
        }
    }
    return true;
}

}  // namespace

bool RepeatFree(const SeatPlan& plan) {
    const int seats = plan.Seats();
    std::vector<std::uint8_t> met(static_cast<std::size_t>(seats) * seats, 0);
    std::vector<std::vector<int>> members(plan.teams);
    for (const auto& tour : plan.block) {
        if (static_cast<int>(tour.size()) != seats) return false;
        for (auto& m : members) m.clear();
        for (int s = 0; s < seats; ++s) {
            if (tour[s] >= plan.teams) return false;
            members[tour[s]].push_back(s);
        }
        for (const auto& m : members) {
            if (static_cast<int>(m.size()) != plan.size) return false;
            for (std::size_t i = 0; i < m.size(); ++i) {
                for (std::size_t j = i + 1; j < m.size(); ++j) {
                    if (met[m[i] * seats + m[j]]++) return false;
                }
            }
        }
    }
    return true;
}

SeatPlan AffinePlan(int teams, int size) {
    SeatPlan plan{teams, size, {}};
    if (size < 2 || teams < 2 || size > teams) return plan;
    Field f;
    int tours = teams;
    if (!MakeField(teams, f)) {
        // No field: the integers mod teams. Seats (i, x) and (j, y) meet in tours b and b' alike
        // when (b - b') * (i - j) is a multiple of teams, so the tours stop short of that.
        f.q = teams;
        f.add.assign(teams * teams, 0);
        f.mul.assign(teams * teams, 0);
        for (int a = 0; a < teams; ++a) {
            for (int b = 0; b < teams; ++b) {
                f.add[a * teams + b] = (a + b) % teams;
                f.mul[a * teams + b] = a * b % teams;
            }
        }
        for (int gap = 1; gap < tours; ++gap) {
            for (int d = 1; d < size; ++d) {
                if (gap * d % teams == 0) tours = gap;
            }
        }
    }
    const int q = teams;
    // Group i's seats are i*q .. i*q+q-1; the groups' elements are 0..size-1.
    for (int b = 0; b < tours; ++b) {
        std::vector<std::uint8_t> tour(q * size);
        for (int i = 0; i < size; ++i) {
            const int shift = f.Neg(f.Mul(b, i));
            for (int x = 0; x < q; ++x) {
                tour[i * q + x] = static_cast<std::uint8_t>(f.Add(x, shift));
            }
        }
        plan.block.push_back(std::move(tour));
    }
    // Seats of one group never met: when the size divides q, one more tour splits each group.
    if (q % size == 0) {
        std::vector<std::uint8_t> tour(q * size);
        for (int i = 0; i < size; ++i) {
            for (int x = 0; x < q; ++x)
                tour[i * q + x] = static_cast<std::uint8_t>(i * (q / size) + x / size);
        }
        plan.block.push_back(std::move(tour));
    }
    return plan;
}

SeatPlan MakeSeatPlan(int teams, int size, int tours) {
    SeatPlan best = AffinePlan(teams, size);
    if (teams < 2 || size < 2 || tours < 1) return SeatPlan{teams, size, {}};
    // Every plan is checked before it is taken: a table entry or a search that went wrong costs
    // tours, never a repeat.
    const auto take = [&best](SeatPlan plan) {
        if (plan.Tours() > best.Tours() && RepeatFree(plan)) best = std::move(plan);
    };
    bool hinted = false;
    for (const PlanHint& hint : PlanHints()) {
        if (hint.teams == teams && hint.size == size) {
            take(CyclicPlan(teams, size, hint.m, hint.classes, hint.fixed, hint.work, hint.seed));
            hinted = best.Tours() >= hint.m;
        }
    }
    // A seat meets size - 1 others a tour: no plan has more tours than this.
    const int seats = teams * size, most = std::min(tours, (seats - 1) / (size - 1));
    long budget = ScanBudget;
    for (int m = best.Tours() + 1; m <= most && !hinted && budget > 0; ++m) {
        bool found = false;
        for (int classes = seats / m; classes >= 1 && !found && budget > 0; --classes) {
            const int fixed = seats - m * classes;
            if (fixed > teams) break;
            if (fixed > 0 && classes < size - 1) continue;  // a fixed seat's block needs them apart
            long used = 0;
            SeatPlan plan =
                CyclicPlan(teams, size, m, classes, fixed, std::min(ScanWork, budget), 0, &used);
            budget -= used;
            found = plan.Tours() == m;
            take(std::move(plan));
        }
        if (!found) break;  // more tours are harder still: the time goes to the draws instead
    }
    if (best.Tours() > tours) best.block.resize(tours);
    return best;
}

}  // namespace TourData::detail
