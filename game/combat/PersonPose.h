// Moves a person's limbs to match what its animator is doing (standing, aiming, the recoil of a
// shot, the alarm of "Action", a throw, hands up) and swings arms and legs while it walks, so the
// figure's state reads from afar.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <glm/vec3.hpp>

#include <string>

namespace cw {

class Animator;

class PersonPose : public Component {
public:
    static void Register(TypeBuilder<PersonPose>& t);

    // The pivots it turns: at the hips, the neck, the shoulders and the hip joints.
    Ref<SceneObject> body;
    Ref<SceneObject> head;
    Ref<SceneObject> leftArm;
    Ref<SceneObject> rightArm;
    Ref<SceneObject> leftLeg;
    Ref<SceneObject> rightLeg;
    float strideDegrees = 32.0f;  // leg swing at a walk
    float strideLength = 1.4f;    // metres per full step cycle

    void OnFirstFrame() override;
    void OnFrame() override;

    // Where the walk is in its step cycle (radians) and how far into the walk the figure is
    // (0 standing, 1 walking).
    float GetStridePhase() const { return stridePhase; }
    float GetWalkBlend() const { return walkBlend; }

private:
    struct Pose {
        glm::vec3 body{0.0f};  // Euler degrees of each origin
        glm::vec3 head{0.0f};
        glm::vec3 leftArm{0.0f};
        glm::vec3 rightArm{0.0f};
        glm::vec3 leftLeg{0.0f};
        glm::vec3 rightLeg{0.0f};
    };
    Pose PoseFor(const std::string& state, float stateTime, float stateLength) const;
    void Apply(const Pose& pose);

    Animator* animator = nullptr;
    glm::vec3 lastPosition{0.0f};
    float stridePhase = 0.0f;  // radians
    float walkBlend = 0.0f;    // 0 standing, 1 walking
    float clock = 0.0f;
};

}  // namespace cw
