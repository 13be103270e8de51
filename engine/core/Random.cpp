/*
 * Draws its numbers from one generator held by the current world, seeded from the random device
 * until Seed or RestoreState replaces its state.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

#include <random>
#include <sstream>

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

std::string Random::SaveState() {
    std::ostringstream out;
    out << Engine();
    return out.str();
}

bool Random::RestoreState(const std::string& state) {
    std::istringstream in(state);
    // Reading into a separate generator first means that text which fails to parse, or has more
    // than whitespace after it, leaves the world's own untouched.
    std::mt19937_64 read;
    in >> read;
    if (in.fail()) return false;
    in >> std::ws;
    if (!in.eof()) return false;
    Engine() = read;
    return true;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) draws 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Engine());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace cw
