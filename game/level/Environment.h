// The setting a level is played in. Each story scene holds one scenery object per value, and a
// level's LevelManager hides every one it does not use.
#pragma once

#include "engine/core/FieldCodec.h"

#include <array>
#include <cstdint>
#include <string>

namespace cw {

enum class Environment : std::int32_t {
    Airport = 0,
    Train = 1,
    Stadium = 2,
    Port = 3,
    CircularRace = 4,
    Military = 5,
    F1RaceTrack = 6,
    Space = 7,
    HotWheelRace = 8,
    City = 9,
};

inline constexpr std::array<const char*, 10> kEnvironmentNames = {
    "Airport", "Train", "Stadium", "Port", "CircularRace", "Military", "F1RaceTrack", "Space", "HotWheelRace", "City",
};

// True for the ten named settings; a number outside 0..9 can still be stored (a level with it
// hides no scenery), so code must ask before indexing by it.
bool IsKnownEnvironment(Environment value);
// The value's name, or its number for one outside the ten.
std::string EnvironmentName(Environment value);

// Designers write the name ("Port") or the number; any whole number is kept as it is.
template <>
struct FieldCodec<Environment> {
    static constexpr const char* kind = "enum";
    static Json Write(Environment v);
    static void Read(const Json& j, Environment& v, LoadContext& ctx);
};

}  // namespace cw
