// The ears of the scene, usually on the main camera: sources with a spatial blend are panned and
// attenuated from this object's position and right vector. One listener is active at a time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

#include <glm/glm.hpp>

namespace cw {

class AudioListener : public Component {
public:
    static void Register(TypeBuilder<AudioListener>& t);

    glm::vec3 GetPosition() const;
    glm::vec3 GetRight() const;

    // The most recently enabled listener becomes the active one; disabling hands back to the
    // previous one still enabled.
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace cw
