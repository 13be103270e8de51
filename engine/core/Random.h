// The game's source of randomness, one per world, seeded once (the runner's --seed makes runs
// repeatable).
#pragma once

#include <cstdint>

namespace cw {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A number in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
};

}  // namespace cw
