// Scoring and ranking: answer marks, question values, team and player totals, the standings.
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
    // Sum, then R, in one 32-bit key: R never reaches Nteam * Nques.
    const std::uint32_t m = static_cast<std::uint32_t>(Nteam) * Nques;
    auto key = [m](int j) { return Players[j].Sum * m + Players[j].R; };
    for (int p = 1; p <= Nplayers; ++p) {
        std::uint32_t best = 0;
        int holder = 0, selected = 0;
        for (int j = 1; j <= Nplayers; ++j) {
            if (Players[j].Place == p) holder = j;
            if (key(j) > best && Players[j].Place >= p) {
                best = key(j);
                selected = j;
            }
        }
        if (selected != 0 && holder != 0) std::swap(Players[holder].Place, Players[selected].Place);
    }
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
