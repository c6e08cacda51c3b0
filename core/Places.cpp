// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <vector>

#include "TourData.h"

namespace TourData {

// Walks the players in Place order and gives each run of neighbours with equal Sum and R the span
// of positions it fills; the result is indexed by player number, so entry 0 belongs to no one.
std::array<TPlaceRange, MaxPlayers + 1> SharedPlaces() {
    std::array<TPlaceRange, MaxPlayers + 1> ranges{};
    std::vector<int> order;
    for (int i = 1; i <= Nplayers; ++i) order.push_back(i);
    // The place first; the number only orders what is not ranked yet.
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return Players[a].Place < Players[b].Place; });
    auto same = [](int a, int b) {
        return Players[a].Sum == Players[b].Sum && Players[a].R == Players[b].R;
    };
    // The run is half-open and 0-based: a tie at indexes 1 and 2 has start 1 and end 3, so both
    // players get places 2 to 3.
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start + 1;
        while (end < order.size() && same(order[start], order[end])) ++end;
        for (std::size_t k = start; k < end; ++k)
            ranges[order[k]] = {static_cast<std::uint8_t>(start + 1),
                                static_cast<std::uint8_t>(end)};
        start = end;
    }
    return ranges;
}

std::string PlaceText(TPlaceRange range) {
    if (range.First == range.Last) return std::to_string(range.First);
    return std::to_string(range.First) + "\u2013" + std::to_string(range.Last);
}

}  // namespace TourData
