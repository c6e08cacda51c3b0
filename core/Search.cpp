// SPDX-License-Identifier: GPL-3.0-or-later
// The search draw: a local search over swaps of two players for the line-up whose teams repeat
// earlier team-mates least, the most-repeated pairs first, and that then gives the seats of the
// short teams to the players who sat in short teams least so far; before all that, it gives no
// short seat to a player already 4 above the fewest (see Cost).
//
// A move takes one player (see PickPlayer) and the best swap of it that makes the line-up no
// worse; a player does not go back to a team it just left for a few moves, so the search walks
// across plateaus of equal line-ups instead of going to and fro. When no better line-up turns
// up for a while, it is shaken out of its neighbourhood (see Shake). Each move's change of cost
// is read from a table of what every player's pairs cost in every team, kept up to date in
// O(players) a swap.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "Internal.h"
#include "TourData.h"

namespace TourData {

namespace {

// A line-up's cost, every level of it in one number so that comparing two costs is comparing
// two integers: the lowest bits hold the short-team part (the earlier short seats of the short
// teams' players), then one group of bits per meeting level, wide enough for every same-team pair
// of a line-up, second meetings lowest, the most-repeated pairs highest. When the field is so
// small that pairs met more often than there are groups, the lowest counts share the first group.
// Above them all, the players a short seat would put more than MostShortSpread above the fewest:
// the linear short-team part alone lets a player run ahead whenever repeats are at stake.
// Integer arithmetic only: the same seed gives the same line-ups on any machine.
using Cost = std::int64_t;

int BitsFor(int n) {
    int bits = 1;
    while ((1 << bits) <= n) ++bits;
    return bits;
}

// The search's work, counted in players looked at, so that a draw takes about as long at any size
// and small fields get more moves: about 12 ms of a current desktop's processor at 210 players
// (bench_draw). A line-up with only one or two pairs left at its worst level is close to shedding
// that level: it gets up to three times the work. No draw makes more than MostMoves moves.
constexpr long WorkPerDraw = 2'000'000, MostMoves = 50'000;
// Moves without a better line-up before the search is shaken.
constexpr int StagnationMoves = 400;
// Short seats of one player no more than this above the fewest of anyone's.
constexpr int MostShortSpread = 4;

class SwapSearch {
public:
    SwapSearch(int tour, const DistrRow& start);
    void Run(long work = WorkPerDraw);
    void Write(DistrRow& row) const;

private:
    Cost Weight(int a, int b) const { return weight_[met_[a * stride_ + b]]; }
    // Team by team, so that a move's scan over the players reads along a row.
    Cost& Conflict(int player, int team) { return conflict_[team * stride_ + player]; }
    Cost Conflict(int player, int team) const { return conflict_[team * stride_ + player]; }
    long& TabuUntil(int player, int team) { return tabuUntil_[team * stride_ + player]; }
    bool IsShort(int team) const { return team <= Ndummy && Ndummy < Nteam; }
    Cost ShortPart() const;
    void Recount();
    struct Move {
        int p = 0, q = 0;
        Cost delta = 0;
        int ties = 0;
    };
    int PickPlayer();
    Move BestSwap(int p, long move);
    void Swap(int p, int q, Cost delta, long move);
    Cost Delta(int p, int q) const;  // the cost's change if p and q swapped teams
    void Shake(long move);
    // Whether the best line-up has only one or two pairs at its worst meeting level.
    bool CloseToNextLevel() const;

    int players_ = Nplayers, stride_ = Nplayers + 1, teams_ = Nteam + 1;
    int shortBits_ = 0, levelBits_ = 0;  // see Cost
    Cost overSpread_ = 0;                // see Cost; 0 without short teams
    std::vector<std::uint8_t> met_;      // [a * stride + b]: real meetings of a and b so far
    std::vector<Cost> weight_;           // [meetings]: what putting such a pair together costs
    std::vector<Cost> shortSeats_;       // [player]: what a short seat costs: those so far, plus
                                         // overSpread_ for one too many
    std::vector<std::uint8_t> team_, best_;
    std::vector<Cost> conflict_;       // [team * stride + player]: cost of the player's pairs there
    std::vector<long> tabuUntil_;      // [team * stride + player]: no return there before this move
    std::vector<Cost> own_;            // [player]: cost of the player's pairs in its own team
    std::vector<int> members_;         // [team * Ninte + k]: the team's players, 0 on an empty seat
    std::vector<std::uint8_t> short_;  // [team]: whether it is a short team
    std::vector<int> candidates_;
    std::vector<Cost> leaving_;  // [team], for the player being moved
    std::vector<Cost> sign_;     // [team], for the player being moved: +1 from a short team
                                 // to a full one, -1 the other way
    bool hasShort_ = false;
    int shakes_ = 0;
    Cost cost_ = 0, bestCost_ = 0, floor_ = 0;
};

SwapSearch::SwapSearch(int tour, const DistrRow& start)
    : met_(static_cast<std::size_t>(stride_) * stride_, 0),
      shortSeats_(stride_, 0),
      team_(start.begin(), start.begin() + stride_),
      conflict_(static_cast<std::size_t>(stride_) * teams_, 0),
      tabuUntil_(static_cast<std::size_t>(stride_) * teams_, 0),
      own_(stride_, 0),
      members_(static_cast<std::size_t>(teams_) * Ninte, 0),
      short_(teams_, 0),
      leaving_(teams_, 0),
      sign_(teams_, 0) {
    // Only real meetings count: two players in the same team of a tour, never team 0.
    int most = 0;
    for (int t = 1; t < tour; ++t) {
        const DistrRow& earlier = Distr[t];
        std::array<int, 256> size{};  // by team number, whatever the row holds
        for (int a = 1; a <= players_; ++a) ++size[earlier[a]];
        for (int a = 1; a <= players_; ++a) {
            if (earlier[a] == 0) continue;
            if (size[earlier[a]] < Ninte) ++shortSeats_[a];
            for (int b = a + 1; b <= players_; ++b) {
                if (earlier[b] != earlier[a]) continue;
                const int m = ++met_[a * stride_ + b];
                met_[b * stride_ + a] = static_cast<std::uint8_t>(m);
                most = std::max(most, m);
            }
        }
    }
    for (int t = 1; t <= Nteam; ++t) hasShort_ |= short_[t] = IsShort(t);
    std::vector<int> seated(teams_, 0);
    for (int a = 1; a <= players_; ++a) members_[team_[a] * Ninte + seated[team_[a]]++] = a;
    int seats = 0, pairs = 0;
    Cost mostShort = 0;
    for (int t = 1; t <= Nteam; ++t) {
        const int size = t <= Ndummy ? Ninte - 1 : Ninte;
        seats += IsShort(t) ? size : 0;
        pairs += size * (size - 1) / 2;
    }
    Cost fewestShort = players_ > 0 ? shortSeats_[1] : 0;
    for (int a = 1; a <= players_; ++a) {
        mostShort = std::max(mostShort, shortSeats_[a]);
        fewestShort = std::min(fewestShort, shortSeats_[a]);
    }
    shortBits_ = BitsFor(static_cast<int>(seats * mostShort));
    levelBits_ = BitsFor(pairs);
    const int spreadBits = hasShort_ ? BitsFor(seats) : 0;
    // 60 bits: a move's delta, four such sums, still fits.
    const int levels = std::max(1, (60 - shortBits_ - spreadBits) / levelBits_);
    if (hasShort_) {
        overSpread_ = Cost{1} << (shortBits_ + levelBits_ * levels);
        for (int a = 1; a <= players_; ++a) {
            if (shortSeats_[a] >= fewestShort + MostShortSpread) shortSeats_[a] += overSpread_;
        }
    }
    const int shift = std::max(0, most - levels);
    weight_.assign(most + 1, 0);
    for (int m = 1; m <= most; ++m) {
        const int level = std::max(1, m - shift);
        weight_[m] = Cost{1} << (shortBits_ + levelBits_ * (level - 1));
    }
    // The short-team part can do no better than the fewest earlier short seats.
    std::vector<Cost> fewest(shortSeats_.begin() + 1, shortSeats_.end());
    std::sort(fewest.begin(), fewest.end());
    for (int k = 0; k < seats && k < players_; ++k) floor_ += fewest[k];
    Recount();
    best_ = team_;
    bestCost_ = cost_;
}

Cost SwapSearch::ShortPart() const {
    Cost part = 0;
    for (int a = 1; a <= players_; ++a) {
        if (IsShort(team_[a])) part += shortSeats_[a];
    }
    return part;
}

void SwapSearch::Recount() {
    std::fill(conflict_.begin(), conflict_.end(), 0);
    cost_ = ShortPart();
    for (int a = 1; a <= players_; ++a) {
        for (int b = 1; b <= players_; ++b) {
            if (b != a) Conflict(a, team_[b]) += Weight(a, b);
        }
    }
    for (int a = 1; a <= players_; ++a) {
        own_[a] = Conflict(a, team_[a]);
        cost_ += own_[a] / 2;  // each pair is seen from both sides; weights are even
    }
}

// The player whose swaps the next move looks at: one whose team repeats a meeting, one time in
// three one of those at the highest level present (the worst pairs first, without losing sight
// of the rest); one time in four, while there are short teams, a player of a short team, so their
// seats are worked on too. With no repeat left, any player, for the short seats.
int SwapSearch::PickPlayer() {
    candidates_.clear();
    Cost most = 0;
    for (int a = 1; a <= players_; ++a) {
        if (own_[a] == 0) continue;
        candidates_.push_back(a);
        most = std::max(most, own_[a]);
    }
    if (candidates_.empty()) return 1 + detail::RandomBelow(players_);
    if (hasShort_ && detail::RandomBelow(4) == 0) {
        candidates_.clear();
        for (int a = 1; a <= players_; ++a) {
            if (short_[team_[a]]) candidates_.push_back(a);
        }
    } else if (detail::RandomBelow(3) == 0) {
        Cost top = Cost{1} << shortBits_;
        while (top <= (most >> levelBits_)) top <<= levelBits_;
        std::erase_if(candidates_, [&](int a) { return own_[a] < top; });
    }
    return candidates_[detail::RandomBelow(static_cast<std::uint32_t>(candidates_.size()))];
}

// The best swap of p with a player of another team, ties drawn at random. A tabu swap counts only
// when it makes the best line-up yet.
SwapSearch::Move SwapSearch::BestSwap(int p, long move) {
    constexpr Cost Never = Cost{1} << 62;  // a "gain" that rules out staying in one's own team
    Move best;                             // only moves that make the line-up no worse
    const int a = team_[p];
    // What p gains by going to each team, and the sign of the short seats' change there, read
    // once for the scan.
    for (int b = 1; b <= Nteam; ++b) {
        sign_[b] = short_[a] && !short_[b] ? 1 : (!short_[a] && short_[b] ? -1 : 0);
        leaving_[b] = b == a ? Never : Conflict(p, b) - own_[p] - sign_[b] * shortSeats_[p];
    }
    const Cost* inA = &conflict_[a * stride_];
    const std::uint8_t* metP = &met_[p * stride_];
    const long* tabuInA = &tabuUntil_[a * stride_];
    for (int q = 1; q <= players_; ++q) {
        const int b = team_[q];
        const Cost delta =
            leaving_[b] + sign_[b] * shortSeats_[q] + (inA[q] - own_[q]) - 2 * weight_[metP[q]];
        if (delta > best.delta) continue;
        const bool tabu = TabuUntil(p, b) > move || tabuInA[q] > move;
        if (tabu && cost_ + delta >= bestCost_) continue;
        if (best.p == 0 || delta < best.delta) {
            best = Move{p, q, delta, 1};
        } else if (detail::RandomBelow(++best.ties) == 0) {
            best.q = q;
        }
    }
    return best;
}

void SwapSearch::Swap(int p, int q, Cost delta, long move) {
    const int a = team_[p], b = team_[q];
    Cost* inA = &conflict_[a * stride_];
    Cost* inB = &conflict_[b * stride_];
    const std::uint8_t* metP = &met_[p * stride_];
    const std::uint8_t* metQ = &met_[q * stride_];
    for (int r = 1; r <= players_; ++r) {
        const Cost towardsQ = weight_[metQ[r]] - weight_[metP[r]];
        inA[r] += towardsQ;
        inB[r] -= towardsQ;
    }
    team_[p] = static_cast<std::uint8_t>(b);
    team_[q] = static_cast<std::uint8_t>(a);
    std::replace(&members_[a * Ninte], &members_[(a + 1) * Ninte], p, q);
    std::replace(&members_[b * Ninte], &members_[(b + 1) * Ninte], q, p);
    for (int k = 0; k < Ninte; ++k) {
        own_[members_[a * Ninte + k]] = inA[members_[a * Ninte + k]];
        own_[members_[b * Ninte + k]] = inB[members_[b * Ninte + k]];
    }
    own_[0] = 0;
    cost_ += delta;
    // Neither goes back to the team it left for a while; the tenure varies so cycles break.
    TabuUntil(p, a) = move + 4 + detail::RandomBelow(8);
    TabuUntil(q, b) = move + 4 + detail::RandomBelow(8);
}

Cost SwapSearch::Delta(int p, int q) const {
    const int a = team_[p], b = team_[q];
    Cost delta = (Conflict(p, b) - own_[p]) + (Conflict(q, a) - own_[q]) - 2 * Weight(p, q);
    if (short_[a] && !short_[b]) delta += shortSeats_[q] - shortSeats_[p];
    if (!short_[a] && short_[b]) delta += shortSeats_[p] - shortSeats_[q];
    return delta;
}

// Out of a neighbourhood the search keeps circling in: a few random swaps, or every other time
// a fresh random line-up, which small fields need to reach their best.
void SwapSearch::Shake(long move) {
    if (++shakes_ % 2 == 0) {
        for (int a = players_; a > 1; --a) std::swap(team_[a], team_[1 + detail::RandomBelow(a)]);
        std::fill(members_.begin(), members_.end(), 0);
        std::vector<int> seated(teams_, 0);
        for (int a = 1; a <= players_; ++a) members_[team_[a] * Ninte + seated[team_[a]]++] = a;
        Recount();
        return;
    }
    const int swaps = 2 + players_ / 16;
    for (int k = 0; k < swaps; ++k) {
        const int p = 1 + detail::RandomBelow(players_), q = 1 + detail::RandomBelow(players_);
        if (team_[p] != team_[q]) Swap(p, q, Delta(p, q), move);
    }
}

void SwapSearch::Run(long work) {
    if (Nteam < 2 || players_ < 2) return;
    const long moves = std::min(MostMoves, work / players_);
    const long closeMoves = std::min(MostMoves, 3 * work / players_);
    long lastBest = 0;
    for (long move = 1; bestCost_ > floor_; ++move) {
        if (move > moves && (move > closeMoves || !CloseToNextLevel())) break;
        const Move best = BestSwap(PickPlayer(), move);
        if (best.p != 0) Swap(best.p, best.q, best.delta, move);
        if (cost_ < bestCost_) {
            bestCost_ = cost_;
            best_ = team_;
            lastBest = move;
        } else if (move - lastBest > StagnationMoves) {
            Shake(move);
            lastBest = move;
        }
    }
}

bool SwapSearch::CloseToNextLevel() const {
    Cost atTop = (overSpread_ != 0 ? bestCost_ % overSpread_ : bestCost_) >> shortBits_;
    if (atTop == 0) return false;
    while (atTop >> levelBits_) atTop >>= levelBits_;
    return atTop <= 2;
}

void SwapSearch::Write(DistrRow& row) const {
    row.fill(0);
    for (int a = 1; a <= players_; ++a) row[a] = best_[a];
}

}  // namespace

void SearchDistribution(int tour, DistrRow& row) {
    RandomDistribution(row);
    if (tour <= 1 || !DummiesValid()) return;
    SwapSearch search(tour, row);
    search.Run();
    search.Write(row);
}

void detail::ImproveLineup(int tour, DistrRow& row, long work) {
    if (tour <= 1 || !DummiesValid()) return;
    SwapSearch search(tour, row);
    search.Run(work);
    search.Write(row);
}

}  // namespace TourData
