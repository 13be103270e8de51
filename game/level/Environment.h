// The setting a level is played in. Each story scene holds one scenery object per value, and a
// level's LevelManager hides every one it does not use.
#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <cstdint>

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

// A file may give any 32-bit number: a level with one outside the ten hides no scenery, so
// code asks EnumNameOf before indexing by a value.
template <>
struct EnumNames<Environment> {
    static constexpr std::array<const char*, 10> names = {
        "Airport", "Train", "Stadium", "Port", "CircularRace", "Military", "F1RaceTrack", "Space", "HotWheelRace", "City",
    };
    static constexpr EnumRange range = {INT32_MIN, INT32_MAX};
};

}  // namespace cw
