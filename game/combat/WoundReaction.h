// How a person shows a wound that did not kill: a jolt away from the side struck that settles in
// under half a second, then for good a limp (half speed, a dip and a hitch each time the hurt side
// takes the weight) or, standing, a lean off the hurt side. Driven by game time only, so recorded
// runs replay the same. A killing hit shows nothing here: the dead body takes over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <glm/vec3.hpp>

namespace cw {

class DamageManager;
class PathFollower;
class PersonPose;

class WoundReaction : public Component {
public:
    static void Register(TypeBuilder<WoundReaction>& t);

    float flinchTime = 0.4f;      // seconds from the hit until the body is back
    float flinchDegrees = 20.0f;  // how far the body jolts
    float limpSpeed = 0.6f;       // the walk's speed once wounded, before the hitch, as a share of the old
    float limpDip = 0.05f;        // metres the body drops as the hurt leg takes the weight
    float stanceDegrees = 6.0f;   // the lean of a wounded person standing still

    // Run time: wounded at least once; the side last struck (-1 left, +1 right); seconds since.
    bool isWounded = false;
    int woundedSide = 1;
    float sinceWound = 0.0f;

    // The hit zone that is about to take health (0 head, 1 torso, 2/3 left/right arm, 4/5
    // left/right leg) names the side the next wound is on.
    void Struck(int zone);
    // Starts the reaction on `side` at once (the health watch calls it when health drops).
    void Wound(int side);

    bool IsFlinching() const { return isWounded && sinceWound < flinchTime; }
    // The body's jolt now, in degrees about x, y and z; zero once it has settled.
    glm::vec3 FlinchAngles() const;
    // The walk's speed share at this point of the stride (`stridePhase` as the pose's).
    float LimpShare(float stridePhase) const;

    void OnFirstFrame() override;
    void OnFrameEnd() override;

private:
    DamageManager* damage = nullptr;
    PathFollower* path = nullptr;
    PersonPose* pose = nullptr;
    int seenHp = 0;
    int struckSide = 0;   // from Struck, used by the next drop in health
    bool legWound = false;
    float walkSpeed = 0.0f;  // the path's speed before the wound
    glm::vec3 bodyRest{0.0f};
};

}  // namespace cw
