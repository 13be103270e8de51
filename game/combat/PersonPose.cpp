#include "game/combat/PersonPose.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cw {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kWalkingSpeed = 0.3f;  // metres per second above which the figure walks
constexpr float kBlendRate = 6.0f;     // how fast it settles into or out of the walk

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

// Designer fields: body, head, leftArm, rightArm, leftLeg, rightLeg (the pivots), strideDegrees
// (32), strideLength (1.4 m).
void PersonPose::Register(TypeBuilder<PersonPose>& t) {
    t.Field("body", &PersonPose::body, FieldMode::Designer);
    t.Field("head", &PersonPose::head, FieldMode::Designer);
    t.Field("leftArm", &PersonPose::leftArm, FieldMode::Designer);
    t.Field("rightArm", &PersonPose::rightArm, FieldMode::Designer);
    t.Field("leftLeg", &PersonPose::leftLeg, FieldMode::Designer);
    t.Field("rightLeg", &PersonPose::rightLeg, FieldMode::Designer);
    t.Field("strideDegrees", &PersonPose::strideDegrees, FieldMode::Designer);
    t.Field("strideLength", &PersonPose::strideLength, FieldMode::Designer);
}
CW_REGISTER_TYPE(PersonPose)

void PersonPose::OnFirstFrame() {
    animator = GetSceneObject().GetComponent<Animator>();
    lastPosition = GetTransform().GetPosition();
    // People of one crowd do not breathe in step.
    clock = std::fmod(std::abs(lastPosition.x * 1.7f + lastPosition.z * 0.9f), 6.0f);
}

// Negative x on an arm raises it forward; on a leg it swings forward.
PersonPose::Pose PersonPose::PoseFor(const std::string& state, float t, float length) const {
    Pose p;
    const float breathe = std::sin(clock * 1.8f);
    p.leftArm = {2.0f * breathe, 0.0f, -6.0f};
    p.rightArm = {-2.0f * breathe, 0.0f, 6.0f};
    p.head = {0.0f, 10.0f * std::sin(clock * 0.4f), 0.0f};
    if (state == "Aim" || state == "Shoot") {
        // Gun arm out straight at the target, the other hand steadying it.
        const float kick = state == "Shoot" ? 25.0f * std::exp(-t * 9.0f) * (1.0f - std::exp(-t * 60.0f)) : 0.0f;
        p.rightArm = {-88.0f - kick, 0.0f, 0.0f};
        p.leftArm = {-75.0f, 0.0f, 28.0f};
        p.body = {kick * 0.15f, -12.0f, 0.0f};
        p.head = {5.0f, -8.0f, 0.0f};
    } else if (state == "Action") {
        // Alarm: arms thrown up, looking about.
        const float wave = std::sin(t * 9.0f);
        p.leftArm = {-20.0f, 0.0f, -150.0f + 15.0f * wave};
        p.rightArm = {-20.0f, 0.0f, 150.0f - 15.0f * wave};
        p.head = {-5.0f, 45.0f * std::sin(t * 3.5f), 0.0f};
        p.body = {0.0f, 20.0f * std::sin(t * 2.0f), 0.0f};
    } else if (state == "Alert") {
        // Weapon ready, turning to scan.
        p.rightArm = {-60.0f, 0.0f, 10.0f};
        p.leftArm = {-50.0f, 0.0f, 25.0f};
        p.body = {0.0f, 30.0f * std::sin(clock * 0.9f), 0.0f};
        p.head = {0.0f, 25.0f * std::sin(clock * 1.3f), 0.0f};
    } else if (state == "Throw") {
        // Wind up, then both arms drive forward with the body behind them.
        const float u = length > 0.0f ? t / length : 1.0f;
        const float windUp = Smooth(u / 0.35f);
        const float drive = Smooth((u - 0.35f) / 0.25f);
        const float arms = -40.0f * windUp + (-95.0f + 40.0f) * drive;
        p.leftArm = {arms + 40.0f * windUp * (1.0f - drive), 0.0f, -10.0f};
        p.rightArm = p.leftArm * glm::vec3(1.0f, 1.0f, -1.0f);
        p.body = {-12.0f * windUp * (1.0f - drive) + 25.0f * drive, 0.0f, 0.0f};
    } else if (state == "HandsUp") {
        // A hostage: hands up, head bowed.
        p.leftArm = {-10.0f, 0.0f, -165.0f + 4.0f * breathe};
        p.rightArm = {-10.0f, 0.0f, 165.0f - 4.0f * breathe};
        p.head = {20.0f, 0.0f, 0.0f};
    }
    return p;
}

void PersonPose::Apply(const Pose& pose) {
    // The walk is layered over the legs and, when the arms hang free, over the arms.
    const float swing = std::sin(stridePhase) * strideDegrees * walkBlend;
    Pose p = pose;
    p.leftLeg.x += swing;
    p.rightLeg.x -= swing;
    if (std::abs(pose.leftArm.x) < 15.0f && std::abs(pose.leftArm.z) < 30.0f) {
        p.leftArm.x -= swing * 0.8f;
        p.rightArm.x += swing * 0.8f;
    }
    p.body.y += 4.0f * std::sin(stridePhase) * walkBlend;
    const auto set = [](const Ref<SceneObject>& origin, const glm::vec3& degrees) {
        if (SceneObject* o = origin.Get()) o->GetTransform().SetLocalEulerAngles(degrees);
    };
    set(body, p.body);
    set(head, p.head);
    set(leftArm, p.leftArm);
    set(rightArm, p.rightArm);
    set(leftLeg, p.leftLeg);
    set(rightLeg, p.rightLeg);
}

void PersonPose::OnFrame() {
    const float dt = Time::DeltaTime();
    clock += dt;
    const glm::vec3 position = GetTransform().GetPosition();
    const float moved = glm::length(glm::vec2(position.x - lastPosition.x, position.z - lastPosition.z));
    lastPosition = position;
    const bool walking = dt > 0.0f && moved / dt > kWalkingSpeed;
    walkBlend += (float(walking) - walkBlend) * std::clamp(dt * kBlendRate, 0.0f, 1.0f);
    if (strideLength > 0.0f) stridePhase = std::fmod(stridePhase + 2.0f * kPi * moved / strideLength, 2.0f * kPi);

    std::string state = "Idle";
    float t = 0.0f;
    float length = 0.0f;
    if (animator && !animator->IsDestroyed()) {
        state = animator->GetCurrentStateName();
        t = animator->GetStateTime();
        for (const AnimatorState& s : animator->states)
            if (s.name == state) length = s.length;
    }
    Apply(PoseFor(state, t, length));
}

}  // namespace cw
