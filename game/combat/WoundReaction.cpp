#include "game/combat/WoundReaction.h"

#include "engine/anim/PathFollower.h"
#include "engine/core/Time.h"
#include "game/combat/PersonPose.h"
#include "game/level/DamageManager.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cw {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kJoltRise = 0.07f;   // seconds to the jolt's peak
constexpr float kHitchDepth = 0.5f;  // how much of the limp's speed a step on the hurt leg loses

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

glm::quat Degrees(const glm::vec3& euler) { return glm::quat(glm::radians(euler)); }
}  // namespace

// Designer fields: flinchTime (0.4 s), flinchDegrees (20), limpSpeed (0.6), limpDip (0.05 m),
// stanceDegrees (6); run time: isWounded (false), woundedSide (1), sinceWound.
void WoundReaction::Register(TypeBuilder<WoundReaction>& t) {
    t.Field("flinchTime", &WoundReaction::flinchTime, FieldMode::Designer);
    t.Field("flinchDegrees", &WoundReaction::flinchDegrees, FieldMode::Designer);
    t.Field("limpSpeed", &WoundReaction::limpSpeed, FieldMode::Designer);
    t.Field("limpDip", &WoundReaction::limpDip, FieldMode::Designer);
    t.Field("stanceDegrees", &WoundReaction::stanceDegrees, FieldMode::Designer);
    t.Field("isWounded", &WoundReaction::isWounded, FieldMode::RunTime);
    t.Field("woundedSide", &WoundReaction::woundedSide, FieldMode::RunTime);
    t.Field("sinceWound", &WoundReaction::sinceWound, FieldMode::RunTime);
    t.Handler("Struck", &WoundReaction::Struck);
    t.Handler("Wound", &WoundReaction::Wound);
}
CW_REGISTER_TYPE(WoundReaction)

void WoundReaction::OnFirstFrame() {
    SceneObject& self = GetSceneObject();
    damage = self.GetComponent<DamageManager>();
    path = self.GetComponent<PathFollower>();
    pose = self.GetComponent<PersonPose>();
    if (damage) seenHp = damage->hp;
    if (pose)
        if (SceneObject* body = pose->body.Get()) bodyRest = body->GetTransform().GetLocalPosition();
}

void WoundReaction::Struck(int zone) {
    // Arms and legs come in left/right pairs; the head and torso leave the side to the wound.
    struckSide = zone >= 2 && zone <= 5 ? (zone % 2 == 0 ? -1 : 1) : 0;
    legWound = legWound || zone == 4 || zone == 5;
}

void WoundReaction::Wound(int side) {
    woundedSide = side < 0 ? -1 : 1;
    sinceWound = 0.0f;
    if (!isWounded && path) walkSpeed = path->speed;
    isWounded = true;
}

glm::vec3 WoundReaction::FlinchAngles() const {
    if (!IsFlinching() || flinchTime <= 0.0f) return glm::vec3(0.0f);
    const float rise = Smooth(sinceWound / kJoltRise);
    const float settle = 1.0f - Smooth((sinceWound - kJoltRise) / std::max(flinchTime - kJoltRise, 1e-3f));
    const float a = flinchDegrees * rise * settle;
    // Thrown back a little, the struck shoulder driven back and the body bent away from it.
    const float s = float(woundedSide);
    return {-0.35f * a, s * 0.8f * a, s * a};
}

// The hurt leg carries the body while it swings back (the pose swings the left leg with
// sin(phase), so the left one bears weight while cos(phase) > 0).
float WoundReaction::LimpShare(float stridePhase) const {
    const float load = std::max(0.0f, -float(woundedSide) * std::cos(stridePhase));
    return limpSpeed * (1.0f - kHitchDepth * load);
}

void WoundReaction::OnFrameEnd() {
    if (!damage || damage->IsDestroyed() || damage->isDead) return;
    if (damage->hp < seenHp) Wound(struckSide != 0 ? struckSide : woundedSide);
    seenHp = damage->hp;
    struckSide = 0;
    if (!isWounded) return;
    sinceWound += Time::DeltaTime();

    const float phase = pose ? pose->GetStridePhase() : 0.0f;
    const float walk = pose ? pose->GetWalkBlend() : 1.0f;
    if (path && path->IsFollowing()) path->speed = walkSpeed * LimpShare(phase);

    // The pose has set this frame's angles; the wound is laid over them.
    SceneObject* body = pose ? pose->body.Get() : nullptr;
    if (!body) return;
    const float s = float(woundedSide);
    const float load = std::max(0.0f, -s * std::cos(phase)) * walk;
    const float stand = 1.0f - walk;
    // Walking: the body sinks and tips toward the hurt side as it takes the weight. Standing:
    // weight off the hurt side, leaning away from it.
    const glm::vec3 lean{0.0f, 0.0f, -s * 7.0f * load + s * stanceDegrees * stand};
    Transform& t = body->GetTransform();
    t.SetLocalRotation(t.GetLocalRotation() * Degrees(lean + FlinchAngles()));
    t.SetLocalPosition(bodyRest - glm::vec3(0.0f, limpDip * load + 0.02f * stand, 0.0f));
    if (legWound) {
        // The hurt leg eased forward and off the ground's push.
        if (SceneObject* leg = (s < 0 ? pose->leftLeg : pose->rightLeg).Get()) {
            Transform& l = leg->GetTransform();
            l.SetLocalRotation(l.GetLocalRotation() * Degrees(glm::vec3(-8.0f * stand, 0.0f, 0.0f)));
        }
    }
}

}  // namespace cw
