// SPDX-License-Identifier: GPL-3.0-or-later
// Tournament state: parameters, tables, the reset, derived figures, question numbering and
// player registration.
#include <chrono>

#include "Internal.h"
#include "TourData.h"

namespace TourData {

std::uint8_t Nteam, Ninte, Nplayers, Nqint, Nques, Ntour, Nlong, CurTour, ToursBuilt;
// Signed, because more players than seats make it negative: 3 teams of 6 with 20 players give -2.
std::int16_t Ndummy;
std::uint8_t DrawMethod = DrawBestOfRandom;

std::array<DistrRow, MaxTours + 1> Distr;
std::array<std::array<std::uint8_t, MaxTours + 1>, MaxTeams + 1> TourS;
std::array<std::array<std::uint16_t, MaxTours + 1>, MaxTeams + 1> TourR;
std::array<std::array<std::uint8_t, MaxQuestions + 1>, MaxTeams + 1> Answer;
std::array<std::uint8_t, MaxQuestions + 1> QValue;
std::array<TPlayer, MaxPlayers + 1> Players;

namespace detail {
namespace {
// An all-zero state would yield zeros for ever, so it starts non-zero even before SeedGenerator
// runs.
std::uint64_t state[4] = {1, 2, 3, 4};

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void SeedGenerator(std::uint64_t seed) {
    for (auto& s : state) s = SplitMix(seed);
}

// The result comes from the state before the update. Later steps use words changed by earlier
// ones, so their order matters.
std::uint64_t NextRandom() {
    const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

// The high half of draw times n lands in 0..n-1: with n = 3, a draw of 0x80000000 gives
// 0x180000000, so 1. An n of 0 gives 0.
std::uint32_t RandomBelow(std::uint32_t n) {
    // Lemire's multiply-and-reject: uniform without a division on the common path.
    std::uint64_t m = (NextRandom() >> 32) * n;
    auto low = static_cast<std::uint32_t>(m);
    if (low < n) {
        // This is 2^32 mod n, the number of low halves to redraw: 1 for n = 3, none for a power of
        // two. It is below n, hence the cheap test first.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
        while (low < threshold) {
            m = (NextRandom() >> 32) * n;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}
}  // namespace detail

void SeedRandom(std::uint64_t seed) { detail::SeedGenerator(seed); }

void InitData() {
    SeedRandom(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    Nques = 48;
    Nqint = 4;
    Ntour = 12;
    Nlong = 0;
    Nteam = 3;
    Ninte = 6;
    Nplayers = 0;
    // Needs Nteam, Ninte and Nplayers set first: 3 * 6 - 0 gives 18, more than the 3 that
    // DummiesValid allows.
    CalcDummies();
    CurTour = 0;
    ToursBuilt = 0;
    DrawMethod = DrawBestOfRandom;
    for (auto& team : TourS) team.fill(0);
    for (auto& team : Answer) team.fill(0);
    for (auto& team : TourR) team.fill(0);
    for (int i = 1; i <= MaxPlayers; ++i)
        Players[i] = TPlayer{{}, static_cast<std::uint8_t>(i), 0, 0, 0};
    for (auto& row : Distr) row.fill(0);
}

void CalcDummies() { Ndummy = static_cast<std::int16_t>(Nteam * Ninte - Nplayers); }

// Leftover questions go one each to the last Nlong tours: 50 questions at 4 a tour give 12 tours,
// the last two with 5. An Nqint of 0 gives no tours.
void CalcTours() {
    Ntour = Nqint ? Nques / Nqint : 0;
    Nlong = Nqint ? Nques % Nqint : 0;
}

bool DummiesValid() { return Ndummy >= 0 && Ndummy <= Nteam; }

bool ToursValid() { return Nlong < Ntour && Ntour <= MaxTours; }

bool IsLongTour(int tour) { return tour > Ntour - Nlong; }

int TourLength(int tour) { return IsLongTour(tour) ? Nqint + 1 : Nqint; }

int QuestionsBefore(int tour) {
    int count = 0;
    for (int t = 1; t < tour; ++t) count += TourLength(t);
    return count;
}

// Gives QuestionsBefore(tour) + k without a loop: with 10 tours of 4 and then 2 of 5, tour 12, k =
// 1 is 11 * 4 + 1, plus 1 for the long tour before it, so 46.
std::uint16_t QuestionIndex(int tour, int k) {
    const int regular = Ntour - Nlong;
    int q = (tour - 1) * Nqint + k;
    if (tour > regular) q += tour - 1 - regular;
    return static_cast<std::uint16_t>(q);
}

char MarkChar(int team, int q) {
    switch (Answer[team][q]) {
        case 0:
            return '0';
        case 1:
            return '+';
        default:
            return '?';
    }
}

// The new player takes the last place, so places stay a permutation. Ndummy is not renewed here;
// CalcDummies has to follow.
bool RegisterPlayer(const std::string& name, std::uint8_t t0) {
    if (Nplayers >= MaxPlayers) return false;
    ++Nplayers;
    Players[Nplayers].Place = Nplayers;
    Players[Nplayers].T0 = t0;
    Players[Nplayers].Name = CleanName(name);
    return true;
}

void UpdatePlayer(int k, const std::string& name, std::uint8_t t0) {
    if (k < 1 || k > Nplayers) return;
    Players[k].T0 = t0;
    Players[k].Name = CleanName(name);
}

}  // namespace TourData
