// SPDX-License-Identifier: GPL-3.0-or-later
// Scoring and ranking: answer marks, question values, team and player totals, the standings.
#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

#include "Internal.h"
#include "TourData.h"

namespace TourData {

void ToggleAnswer(int team, int tour, int k) {
    const int q = QuestionIndex(tour, k);
    if (Answer[team][q] == 0) {
        Answer[team][q] = 1;
        ++TourS[team][tour];
        --QValue[q];
    } else if (Answer[team][q] == 1) {
        Answer[team][q] = 0;
        --TourS[team][tour];
        ++QValue[q];
    }
}

void TeamTourScore(int team, int tour) {
    if (tour == 0) return;
    std::uint16_t score = 0;
    for (int k = 1; k <= TourLength(tour); ++k) {
        const int q = QuestionIndex(tour, k);
        if (Answer[team][q] == 1) score += QValue[q];
    }
    TourR[team][tour] = score;
}

void SumAnswers() {
    for (int i = 1; i <= Nplayers; ++i) {
        std::uint8_t sum = 0;
        for (int t = 1; t <= Ntour; ++t) {
            if (Distr[t][i] != 0) sum += TourS[Distr[t][i]][t];
        }
        Players[i].Sum = sum;
    }
}

void SumRatings() {
    for (int i = 1; i <= Nplayers; ++i) {
        std::uint16_t r = 0;
        for (int t = 1; t <= Ntour; ++t) {
            if (Distr[t][i] != 0) r += TourR[Distr[t][i]][t];
        }
        Players[i].R = r;
    }
}

void RankPlayers() {
    // By Sum, then R, then player number: the places follow from the figures alone, never from
    // the places before, so a tournament read back from its file ranks as it did while playing.
    std::array<std::uint8_t, MaxPlayers> order{};
    std::iota(order.begin(), order.begin() + Nplayers, std::uint8_t{1});
    std::stable_sort(order.begin(), order.begin() + Nplayers, [](int a, int b) {
        return Players[a].Sum != Players[b].Sum ? Players[a].Sum > Players[b].Sum
                                                : Players[a].R > Players[b].R;
    });
    for (int p = 1; p <= Nplayers; ++p) Players[order[p - 1]].Place = static_cast<std::uint8_t>(p);
}

namespace detail {
void BestToFrontBy(std::uint8_t* members, int n, const std::function<unsigned(int)>& sum) {
    if (n <= 0) return;
    int best = 0;
    for (int pos = 1; pos < n; ++pos) {
        if (sum(members[pos]) > sum(members[best])) best = pos;
    }
    std::swap(members[0], members[best]);
}
}  // namespace detail

void BestToFront(std::uint8_t* members, int n) {
    detail::BestToFrontBy(members, n, [](int player) { return unsigned{Players[player].Sum}; });
}

}  // namespace TourData
