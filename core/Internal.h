// What the core's .cpp files share among themselves; not part of the public surface.
#pragma once

#include <cstdint>
#include <functional>

namespace TourData::detail {

// The pseudo-random generator (xoshiro256**).
void SeedGenerator(std::uint64_t seed);
std::uint64_t NextRandom();
// Uniform in 0..n-1 for n >= 1, without modulo bias.
std::uint32_t RandomBelow(std::uint32_t n);

// BestToFront with the players' totals read through `sum`, for callers whose totals do not fit
// in a player's byte.
void BestToFrontBy(std::uint8_t* members, int n, const std::function<unsigned(int)>& sum);

}  // namespace TourData::detail
