#include "engine/core/Random.h"

#include "engine/core/World.h"

#include <random>

namespace cw {
namespace {
// Each world draws from its own generator, so a seeded run gives the same numbers whatever
// runs beside it.
struct RandomState : WorldSubsystem {
    std::mt19937_64 generator{std::random_device{}()};
};

std::mt19937_64& Engine() { return World::Current().GetSubsystem<RandomState>().generator; }
}  // namespace

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Engine());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace cw
