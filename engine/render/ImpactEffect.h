// A bullet's mark where it struck: a small burst of fragments thrown off the surface, fading over
// `lifetime` seconds of game time, and a dark spot on it that fades with them or, given a
// `spotLifetime` of its own, stays that long and fades over its last second; then the effect
// destroys its object. Game code creates an object at the hit point, adds this and sets `normal`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

#include <glm/glm.hpp>

#include <vector>

namespace cw {

class SceneObject;
class MeshRenderer;

class ImpactEffect : public Component {
public:
    static void Register(TypeBuilder<ImpactEffect>& t);

    // --- designer fields ---------------------------------------------------------------------
    glm::vec4 color{0.45f, 0.4f, 0.35f, 1.0f};  // of the fragments; the spot is a darker shade
    glm::vec3 normal{0.0f, 1.0f, 0.0f};         // the struck surface's, pointing out of it
    float size = 0.06f;                          // metres, one fragment
    int count = 8;                               // fragments
    float speed = 2.5f;                          // metres per second the fragments leave at
    float lifetime = 0.5f;                       // seconds of game time
    bool decal = true;                           // leave the dark spot
    float spotLifetime = 0.0f;                   // seconds the spot stays; 0 or less: it goes with the fragments
    float spotLift = 0.01f;                      // metres the spot stands off the surface (more for a far one,
                                                 // so the depth buffer still tells it from the surface)

    // Fields are set after the component is added, so the pieces are made here, not at OnCreated.
    void OnFirstFrame() override;
    void OnFrame() override;

    // 0 at the start, 1 at the end of the fragments' life.
    float GetProgress() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
    // Seconds from the start until the effect's object goes: the longer of the two lives.
    float GetLifespan() const;

private:
    struct Fragment {
        Ref<MeshRenderer> renderer;
        glm::vec3 velocity;
    };
    void Place(float progress);

    std::vector<Fragment> fragments;
    Ref<MeshRenderer> spot;
    float age = 0.0f;
};

}  // namespace cw
