// The look of a scene as a whole: ambient light, fog and the sky's colours. One per scene; the
// renderer draws with the active one, or with these defaults when the scene has none.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

#include <glm/vec4.hpp>

namespace cw {

class RenderSettings : public Component {
public:
    static void Register(TypeBuilder<RenderSettings>& t);

    glm::vec4 ambientColor{0.4f, 0.4f, 0.45f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.7f, 0.75f, 0.8f, 1.0f};
    float fogDensity = 0.01f;  // exponential fog, per metre
    glm::vec4 skyTopColor{0.3f, 0.5f, 0.85f, 1.0f};
    glm::vec4 skyHorizonColor{0.75f, 0.85f, 0.95f, 1.0f};
    glm::vec4 skyGroundColor{0.35f, 0.33f, 0.3f, 1.0f};

    // The first active, enabled one in the current World; nullptr when there is none.
    static RenderSettings* Current();
};

}  // namespace cw
