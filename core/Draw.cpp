// SPDX-License-Identifier: GPL-3.0-or-later
// The team draw: random line-ups, the repeat penalty and the best of 5000 candidates.
#include <algorithm>
#include <numeric>
#include <vector>

#include "Internal.h"
#include "TourData.h"

namespace TourData {

namespace {

constexpr int Candidates = 5000;

// Players 1..Nplayers in random order; seat s of the line-up takes order[s].
void DrawOrder(std::vector<std::uint8_t>& order) {
    order.resize(Nplayers);
    std::iota(order.begin(), order.end(), std::uint8_t{1});
    for (int i = Nplayers - 1; i > 0; --i) {
        std::swap(order[i], order[detail::RandomBelow(static_cast<std::uint32_t>(i) + 1)]);
    }
}

// Teams are filled in order; the first Ndummy teams get one seat less. A player left without a
// seat (only when the seat rule fails) keeps team 0.
void OrderToRow(const std::vector<std::uint8_t>& order, DistrRow& row) {
    row.fill(0);
    std::size_t seat = 0;
    for (int team = 1; team <= Nteam && seat < order.size(); ++team) {
        const int size = team <= Ndummy ? Ninte - 1 : Ninte;
        for (int s = 0; s < size && seat < order.size(); ++s) {
            row[order[seat++]] = static_cast<std::uint8_t>(team);
        }
    }
}

std::uint32_t Penalty(std::uint32_t meetings) {
    if (meetings <= 1) return 0;
    const std::uint32_t c = meetings - 1;
    return c * c * c * c;
}

// How often each pair shared a team in tours 1..tour-1, team 0 included.
std::vector<std::uint8_t> MeetingCounts(int tour, int stride) {
    std::vector<std::uint8_t> met(static_cast<std::size_t>(stride) * stride, 0);
    for (int t = 1; t < tour; ++t) {
        const DistrRow& earlier = Distr[t];
        for (int i = 1; i <= Nplayers; ++i) {
            for (int j = i + 1; j <= Nplayers; ++j) {
                if (earlier[i] == earlier[j]) ++met[i * stride + j];
            }
        }
    }
    return met;
}

}  // namespace

void RandomDistribution(DistrRow& row) {
    static std::vector<std::uint8_t> order;  // kept between calls: a draw allocates nothing
    DrawOrder(order);
    OrderToRow(order, row);
}

std::uint32_t DistributionCost(int tour, const DistrRow& row) {
    if (tour <= 1) return 0;
    std::uint32_t cost = 0;
    for (int i = 1; i <= Nplayers; ++i) {
        if (row[i] == 0) continue;
        for (int j = i + 1; j <= Nplayers; ++j) {
            if (row[j] != row[i]) continue;
            std::uint32_t c = 0;
            for (int t = 1; t < tour; ++t) c += Distr[t][i] == Distr[t][j];
            cost += Penalty(c);
        }
    }
    return cost;
}

void BestDistribution(int tour, DistrRow& row) {
    if (tour <= 1) {
        RandomDistribution(row);
        return;
    }
    // Each candidate is the line-up RandomDistribution would make from the same random numbers,
    // costed by its same-team pairs against a penalty table built once for the call.
    const int stride = Nplayers + 1;
    const std::vector<std::uint8_t> met = MeetingCounts(tour, stride);
    std::vector<std::uint32_t> penalty(met.size());
    for (int i = 1; i <= Nplayers; ++i) {
        for (int j = i + 1; j <= Nplayers; ++j) {
            penalty[i * stride + j] = penalty[j * stride + i] = Penalty(met[i * stride + j]);
        }
    }
    std::vector<int> teamStart;  // seat index where each team begins, plus the end
    for (int team = 1, seat = 0; team <= Nteam + 1; ++team) {
        teamStart.push_back(std::min<int>(seat, Nplayers));
        seat += team <= Ndummy ? Ninte - 1 : Ninte;
    }

    std::vector<std::uint8_t> order, best;
    std::uint32_t bestCost = UINT32_MAX;
    for (int candidate = 0; candidate < Candidates; ++candidate) {
        DrawOrder(order);
        // Stop adding once the candidate can no longer be strictly cheaper: the pick is the same.
        std::uint32_t cost = 0;
        for (int team = 0; team < Nteam && cost < bestCost; ++team) {
            for (int a = teamStart[team]; a < teamStart[team + 1] && cost < bestCost; ++a) {
                const std::uint32_t* rowOfA = &penalty[order[a] * stride];
                for (int b = a + 1; b < teamStart[team + 1]; ++b) cost += rowOfA[order[b]];
            }
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = order;
        }
    }
    OrderToRow(best, row);
}

void StartNextTour() {
    if (!DummiesValid() || !ToursValid() || ToursBuilt >= Ntour || Nteam == 0) return;
    const int n = ++ToursBuilt;
    if (CurTour == 0) {
        CurTour = 1;
        for (int q = 1; q <= Nques; ++q) QValue[q] = Nteam;
    }
    if (DrawMethod == DrawSearch) {
        SearchDistribution(n, Distr[n]);
    } else if (DrawMethod == DrawPlanned) {
        PlannedDistribution(n, Distr[n]);
    } else {
        BestDistribution(n, Distr[n]);
    }
}

bool LastTourUnmarked() {
    const int t = ToursBuilt;
    if (t < 1 || t > MaxTours) return false;
    for (int k = 1; k <= TourLength(t); ++k) {
        const int q = QuestionIndex(t, k);
        for (int team = 1; team <= MaxTeams; ++team) {
            if (q <= MaxQuestions && Answer[team][q] != 0) return false;
        }
    }
    return true;
}

bool UndoLastTour() {
    if (!LastTourUnmarked()) return false;
    const int t = ToursBuilt--;
    Distr[t].fill(0);
    for (int team = 1; team <= MaxTeams; ++team) {
        TourS[team][t] = 0;
        TourR[team][t] = 0;
    }
    if (ToursBuilt == 0) {
        // Back to before the first tour: its start sets the question values anew.
        CurTour = 0;
        QValue.fill(0);
    } else if (CurTour > ToursBuilt) {
        CurTour = ToursBuilt;
    }
    return true;
}

}  // namespace TourData
