// The built-in meshes a MeshRenderer draws, written by name in scene files.
#pragma once

#include "engine/core/EnumNames.h"

#include <array>

namespace cw {

enum class MeshShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

template <>
struct EnumNames<MeshShape> {
    static constexpr std::array<const char*, 6> names = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
};

}  // namespace cw
