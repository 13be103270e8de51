// The gentle wander of a scope held by hand under the "Marksman" ballistics, and the held breath
// that steadies it. The sway is a slow figure of two waves. Holding the breath calms it within a
// moment, for up to kBreathHold seconds; then (or on letting go) the shooter recovers: the sway
// is stronger for a while and the breath cannot be held again until the recovery is over and the
// button has been let go. All of it runs on the game clock: a paused game holds its breath too.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cw {

class ScopeSway {
public:
    static constexpr float kYawDegrees = 0.12f;    // the sway's reach, side to side
    static constexpr float kPitchDegrees = 0.08f;  // and up and down
    static constexpr float kBreathHold = 4.0f;     // seconds the breath can be held
    static constexpr float kLongestRecovery = 3.0f;  // after a breath held to the end
    static constexpr float kRecoveryPerHeld = 0.75f;  // seconds of recovery per second held
    static constexpr float kHeldCalm = 0.1f;       // the sway's share while the breath is held
    static constexpr float kRecoveryStrength = 1.8f;  // and while recovering
    static constexpr float kSettleRate = 6.0f;     // 1/s: how fast the sway follows a change

    enum class Breath { Free, Held, Recovering };

    // Steps the sway `dt` game seconds on; `holding` is whether the breath button is down.
    void Advance(float dt, bool holding);
    // Back to a calm, free breath at the start of the wave (a new level run).
    void Reset();

    Breath GetBreath() const { return breath; }
    float HeldFor() const { return heldFor; }         // seconds into the held breath
    float RecoveryLeft() const { return recoveryLeft; }
    float Strength() const { return strength; }       // the sway's share of its reach now
    // The sway's turn now, in degrees: x to the right (yaw), y up (pitch).
    glm::vec2 Offset() const;
    // The same as a rotation of the view, applied after the look's own.
    glm::quat Rotation() const;

private:
    float Target() const;

    Breath breath = Breath::Free;
    float clock = 0.0f;
    float heldFor = 0.0f;
    float recoveryLeft = 0.0f;
    float strength = 1.0f;
    bool mustLetGo = false;
};

}  // namespace cw
