// A light of the scene: a directional one (the sun, shining along its transform's +Z) or a point
// light (a lamp, fading out by `range` metres).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

#include <glm/vec4.hpp>

#include <array>

namespace cw {

enum class LightType { Directional, Point };

template <>
struct EnumNames<LightType> {
    static constexpr std::array<const char*, 2> names = {"Directional", "Point"};
};

class Light : public Component {
public:
    static void Register(TypeBuilder<Light>& t);

    LightType type = LightType::Directional;
    glm::vec4 color{1.0f};  // alpha unused
    float intensity = 1.0f;
    float range = 10.0f;  // point lights only
};

}  // namespace cw
