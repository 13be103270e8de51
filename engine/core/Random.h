// The game's source of randomness, one per world, seeded once (the runner's --seed makes runs
// repeatable).
#pragma once

#include <cstdint>
#include <string>

namespace cw {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // The generator's whole state as text, and back: a replay that starts in the middle of a
    // session draws the numbers the session drew from there. Restore refuses (false, the state
    // unchanged) a text that is not such a state.
    static std::string SaveState();
    static bool RestoreState(const std::string& state);
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A number in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
};

}  // namespace cw
