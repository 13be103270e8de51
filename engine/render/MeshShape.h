// The built-in meshes a MeshRenderer draws, written by name in scene files.
#pragma once

#include "engine/render/NamedEnumCodec.h"

#include <array>

namespace cw {

enum class MeshShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

struct MeshShapeNames {
    static constexpr std::array<const char*, 6> values = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
};

template <>
struct FieldCodec<MeshShape> : NamedEnumCodec<MeshShape, MeshShapeNames> {};

}  // namespace cw
