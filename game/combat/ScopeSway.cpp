#include "game/combat/ScopeSway.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {
constexpr float kSwayTurn = 6.2831853f;
constexpr float kYawWave = 0.23f;    // Hz
constexpr float kPitchWave = 0.37f;  // Hz: not a multiple of the other, so the figure wanders
constexpr float kPitchPhase = 1.1f;  // radians
}  // namespace

void ScopeSway::Reset() { *this = ScopeSway(); }

float ScopeSway::Target() const {
    switch (breath) {
    case Breath::Held: return kHeldCalm;
    case Breath::Recovering: return kRecoveryStrength;
    default: return 1.0f;
    }
}

void ScopeSway::Advance(float dt, bool holding) {
    if (!(dt > 0.0f)) return;
    clock += dt;
    if (!holding) mustLetGo = false;
    switch (breath) {
    case Breath::Free:
        if (holding && !mustLetGo) {
            breath = Breath::Held;
            heldFor = 0.0f;
        }
        break;
    case Breath::Held:
        heldFor += dt;
        if (!holding || heldFor >= kBreathHold) {
            recoveryLeft = std::min(kLongestRecovery, kRecoveryPerHeld * std::min(heldFor, kBreathHold));
            breath = recoveryLeft > 0.0f ? Breath::Recovering : Breath::Free;
            mustLetGo = holding;
        }
        break;
    case Breath::Recovering:
        recoveryLeft = std::max(0.0f, recoveryLeft - dt);
        if (recoveryLeft <= 0.0f) {
            breath = Breath::Free;
            heldFor = 0.0f;
            mustLetGo = holding;
        }
        break;
    }
    strength += (Target() - strength) * std::clamp(kSettleRate * dt, 0.0f, 1.0f);
}

glm::vec2 ScopeSway::Offset() const {
    return {kYawDegrees * strength * std::sin(kSwayTurn * kYawWave * clock),
            kPitchDegrees * strength * std::sin(kSwayTurn * kPitchWave * clock + kPitchPhase)};
}

glm::quat ScopeSway::Rotation() const {
    const glm::vec2 o = Offset();
    // Yaw about the view's up (a turn to the right is positive about +y), then pitch about its
    // right (up is negative about +x, as the look's tilt is).
    return glm::angleAxis(glm::radians(o.x), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(-o.y), glm::vec3(1, 0, 0));
}

}  // namespace cw
