// SPDX-License-Identifier: GPL-3.0-or-later
// Cyclic schedules: seats (x, class) with x in Z_m, and fixed seats that stay in their block. One
// base tour shifted by t (seat (x, c) sits where (x - t, c) sat) gives m tours. Two seats meet
// again exactly when two pairs of the base tour have the same "difference": the same two classes
// and the same x-distance, or a fixed seat beside two seats of one class. So the search looks for
// a base tour whose pairs' differences are all distinct: each move makes the best swap of a seat
// in a repeated difference with any seat of another block, with a short tabu list and random swaps
// when it stalls; its work is bounded by a count and its generator is its own.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "PlanDesign.h"

namespace TourData::detail {

namespace {

// SplitMix64: the plan's own numbers, so that a plan does not depend on the draws before it.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : x_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (x_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) {
        return static_cast<int>(((Next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
    }

private:
    std::uint64_t x_;
};

// Seats in a repeat whose swaps one move looks at.
constexpr std::size_t MovesLookedAt = 12;

class BaseSearch {
public:
    BaseSearch(int teams, int size, int m, int classes, int fixed, std::uint64_t seed);
    bool Run(long work);
    long used = 0;  // the work Run took
    SeatPlan Develop() const;

private:
    struct Key {
        int index, allowed;  // how often the difference may occur: 1, or 0 when it repeats itself
    };
    Key KeyOf(int a, int b) const;
    int Change(int a, int b, int by);  // the cost's change
    int Delta(int p, int q);           // the cost's change if p and q swapped blocks
    void Swap(int p, int q);
    bool Conflicted(int p) const;

    int teams_, size_, m_, classes_, fixed_, seats_;
    int pureBase_, mixedBase_, fixedBase_, keys_;
    std::vector<int> count_;  // [key]
    std::vector<int> slot_;   // [block * size + k]: the seat
    std::vector<int> where_;  // [seat]: its slot
    std::vector<long> tabu_;  // [seat * teams + block]: no return there before this move
    int cost_ = 0;
    Generator random_;
};

BaseSearch::BaseSearch(int teams, int size, int m, int classes, int fixed, std::uint64_t seed)
    : teams_(teams),
      size_(size),
      m_(m),
      classes_(classes),
      fixed_(fixed),
      seats_(teams * size),
      slot_(seats_),
      where_(seats_),
      tabu_(static_cast<std::size_t>(seats_) * teams, 0),
      random_(seed * 1000003 + static_cast<std::uint64_t>(teams * 1000 + size) * 7919 + m) {
    pureBase_ = 0;
    mixedBase_ = pureBase_ + classes * (m / 2 + 1);
    fixedBase_ = mixedBase_ + classes * classes * m;
    keys_ = fixedBase_ + fixed * classes + 1;  // the last: two fixed seats together
    count_.assign(keys_, 0);
    // Fixed seats one to a block, the rest in order.
    std::vector<int> order;
    for (int s = 0; s < seats_; ++s) order.push_back(s);
    for (int j = 0; j < fixed; ++j) std::swap(order[j * size], order[m * classes + j]);
    for (int k = 0; k < seats_; ++k) {
        slot_[k] = order[k];
        where_[order[k]] = k;
    }
    for (int b = 0; b < teams; ++b) {
        for (int i = 0; i < size; ++i) {
            for (int j = i + 1; j < size; ++j)
                cost_ += Change(slot_[b * size + i], slot_[b * size + j], 1);
        }
    }
}

BaseSearch::Key BaseSearch::KeyOf(int a, int b) const {
    const int finite = m_ * classes_;
    if (a >= finite && b >= finite) return {keys_ - 1, 0};
    if (a >= finite) std::swap(a, b);
    const int ca = a / m_, xa = a % m_;
    if (b >= finite) return {fixedBase_ + (b - finite) * classes_ + ca, 1};
    int cb = b / m_, xb = b % m_;
    if (ca == cb) {
        int d = (xb - xa + m_) % m_;
        d = std::min(d, m_ - d);
        return {pureBase_ + ca * (m_ / 2 + 1) + d, 2 * d == m_ ? 0 : 1};
    }
    int d = (xb - xa + m_) % m_;
    int lo = ca, hi = cb;
    if (ca > cb) {
        std::swap(lo, hi);
        d = (m_ - d) % m_;
    }
    return {mixedBase_ + (lo * classes_ + hi) * m_ + d, 1};
}

int BaseSearch::Change(int a, int b, int by) {
    const Key k = KeyOf(a, b);
    int& c = count_[k.index];
    if (by > 0) return c++ >= k.allowed ? 1 : 0;
    return --c >= k.allowed ? -1 : 0;
}

int BaseSearch::Delta(int p, int q) {
    const int bp = where_[p] / size_, bq = where_[q] / size_;
    int delta = 0;
    for (int k = 0; k < size_; ++k) {
        const int r = slot_[bp * size_ + k], s = slot_[bq * size_ + k];
        if (r != p) delta += Change(p, r, -1);
        if (s != q) delta += Change(q, s, -1);
    }
    for (int k = 0; k < size_; ++k) {
        const int r = slot_[bp * size_ + k], s = slot_[bq * size_ + k];
        if (s != q) delta += Change(p, s, 1);
        if (r != p) delta += Change(q, r, 1);
    }
    // and back
    for (int k = 0; k < size_; ++k) {
        const int r = slot_[bp * size_ + k], s = slot_[bq * size_ + k];
        if (s != q) Change(p, s, -1);
        if (r != p) Change(q, r, -1);
        if (r != p) Change(p, r, 1);
        if (s != q) Change(q, s, 1);
    }
    return delta;
}

void BaseSearch::Swap(int p, int q) {
    const int bp = where_[p] / size_, bq = where_[q] / size_;
    for (int k = 0; k < size_; ++k) {
        const int r = slot_[bp * size_ + k], s = slot_[bq * size_ + k];
        if (r != p) cost_ += Change(p, r, -1);
        if (s != q) cost_ += Change(q, s, -1);
    }
    std::swap(slot_[where_[p]], slot_[where_[q]]);
    std::swap(where_[p], where_[q]);
    for (int k = 0; k < size_; ++k) {
        const int r = slot_[bq * size_ + k], s = slot_[bp * size_ + k];
        if (r != p) cost_ += Change(p, r, 1);
        if (s != q) cost_ += Change(q, s, 1);
    }
}

bool BaseSearch::Conflicted(int p) const {
    const int b = where_[p] / size_;
    for (int k = 0; k < size_; ++k) {
        const int r = slot_[b * size_ + k];
        if (r == p) continue;
        const Key key = KeyOf(p, r);
        if (count_[key.index] > key.allowed) return true;
    }
    return false;
}

bool BaseSearch::Run(long work) {
    std::vector<int> conflicted;
    std::vector<char> isConflicted(seats_);
    int best = cost_;
    long lastBest = 0;
    const long stepsPerMove = static_cast<long>(seats_) * size_ * 4;
    for (long move = 1; cost_ > 0 && work > 0; ++move) {
        conflicted.clear();
        for (int p = 0; p < seats_; ++p) {
            isConflicted[p] = Conflicted(p);
            if (isConflicted[p]) conflicted.push_back(p);
        }
        // Early on nearly every seat is in a repeat: a sample of them moves the search as well, at
        // a fraction of the work.
        while (conflicted.size() > MovesLookedAt) {
            const int k = random_.Below(static_cast<int>(conflicted.size()));
            isConflicted[conflicted[k]] = 0;
            conflicted[k] = conflicted.back();
            conflicted.pop_back();
        }
        work -= stepsPerMove * static_cast<long>(conflicted.size());
        used += stepsPerMove * static_cast<long>(conflicted.size());
        int bestP = -1, bestQ = -1, bestDelta = 0, ties = 0;
        for (int p : conflicted) {
            const int bp = where_[p] / size_;
            for (int q = 0; q < seats_; ++q) {
                const int bq = where_[q] / size_;
                if (bq == bp || (isConflicted[q] && q < p)) continue;  // seen from q's side
                const int delta = Delta(p, q);
                const bool tabu = tabu_[p * teams_ + bq] > move || tabu_[q * teams_ + bp] > move;
                if (tabu && cost_ + delta >= best) continue;
                if (bestQ < 0 || delta < bestDelta) {
                    bestP = p;
                    bestQ = q;
                    bestDelta = delta;
                    ties = 1;
                } else if (delta == bestDelta && random_.Below(++ties) == 0) {
                    bestP = p;
                    bestQ = q;
                }
            }
        }
        if (bestQ >= 0) {
            const int p = bestP, bp = where_[p] / size_;
            Swap(p, bestQ);
            tabu_[p * teams_ + bp] = move + 3 + random_.Below(8);
            tabu_[bestQ * teams_ + where_[p] / size_] = move + 3 + random_.Below(8);
        }
        if (cost_ < best) {
            best = cost_;
            lastBest = move;
        } else if (move - lastBest > 20 * seats_) {
            // Stuck: a few random swaps.
            for (int k = 0; k < 2 + seats_ / 20; ++k) {
                const int a = random_.Below(seats_), b = random_.Below(seats_);
                if (where_[a] / size_ != where_[b] / size_) Swap(a, b);
            }
            best = cost_;
            lastBest = move;
        }
    }
    return cost_ == 0;
}

SeatPlan BaseSearch::Develop() const {
    SeatPlan plan{teams_, size_, {}};
    const int finite = m_ * classes_;
    for (int t = 0; t < m_; ++t) {
        std::vector<std::uint8_t> tour(seats_);
        for (int s = 0; s < seats_; ++s) {
            int base = s;
            if (s < finite) base = (s / m_) * m_ + (s % m_ - t + m_) % m_;
            tour[s] = static_cast<std::uint8_t>(where_[base] / size_);
        }
        plan.block.push_back(std::move(tour));
    }
    return plan;
}

}  // namespace

SeatPlan CyclicPlan(int teams, int size, int m, int classes, int fixed, long work,
                    std::uint64_t seed, long* used) {
    if (m < 2 || classes < 1 || fixed < 0 || fixed > teams || m * classes + fixed != teams * size)
        return SeatPlan{teams, size, {}};
    BaseSearch search(teams, size, m, classes, fixed, seed);
    const bool found = search.Run(work);
    if (used) *used = search.used;
    if (!found) return SeatPlan{teams, size, {}};
    return search.Develop();
}

}  // namespace TourData::detail
