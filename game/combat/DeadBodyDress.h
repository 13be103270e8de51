// Dresses a dead body as the person it replaces and lets it fall: the body takes the person's
// shirt (colour and pattern), headwear and face, and tips over from standing upright to the
// ground about its feet, so the player sees the same man fall where and as he stood.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace cw {

class DeadBodyDress : public Component {
public:
    static void Register(TypeBuilder<DeadBodyDress>& t);

    // --- designer fields ---------------------------------------------------------------------
    std::vector<Ref<SceneObject>> shirt;  // the body's meshes that wear the person's shirt
    std::string shirtOf = "Body/Torso";   // the person's mesh (below its root) that shows the shirt
    // Variants under the body, named as the person's RandomBody variants; the one of the name
    // the person shows is shown, the others hidden.
    std::vector<Ref<SceneObject>> hairs;
    std::vector<Ref<SceneObject>> faces;
    float fallFrom = 90.0f;  // degrees about the body's x axis that stand it upright
    float fallTime = 0.5f;   // seconds of game time from upright to the ground
    std::vector<Ref<SceneObject>> showWhenDown;  // shown once the body lies (the pool of blood)

    // Takes the person's looks and starts the fall from upright.
    // Called by the person's DamageManager right after it spawned this body (handler "TakeLooksOf").
    void TakeLooksOf(SceneObject* person);
    bool IsDown() const { return !falling; }

    void OnFrame() override;

private:
    void Lean(float fraction);  // 0 upright, 1 on the ground

    bool falling = false;
    float fallen = 0.0f;  // seconds since the fall began
    glm::quat resting{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace cw
