/*
 * Works out three camera effects from the time steps its caller passes in, and reads and writes
 * their settings. The field-of-view kick changes the camera itself, the head bob returns a
 * position, and the landing dip only keeps an offset for the caller to apply. The kick does
 * nothing until Setup has given it a camera. The codecs carry the designer's settings alone, so a
 * kick or dip under way is not stored.
 */
#include "game/combat/WalkEffects.h"

#include "engine/core/ObjectKeys.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {
constexpr float kTwoPi = 6.28318530718f;

float SmoothStep01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A time below zero would run a kick or a dip backwards.
void NotNegative(float& v, const char* name) {
    // Written as a negated >= so that NaN, which fails the comparison, is refused as well; zero
    // passes.
    if (!(v >= 0.0f)) throw FieldError(std::string(name) + " must be 0 or more, got " + std::to_string(v));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Field-of-view kick
// ---------------------------------------------------------------------------------------------

void FovKick::Setup(Camera* cam) {
    camera = cam;
    // The view at this moment becomes the base that kicks return to, until SetBase replaces it.
    if (camera) originalFov = camera->fieldOfView;
    direction = 0;
}

// Starts from the view the camera has now, not from the base, so a kick that cuts another short
// carries on without a jump.
void FovKick::KickUp() {
    if (!camera) return;
    from = camera->fieldOfView;
    elapsed = 0.0f;
    direction = 1;
}

void FovKick::KickDown() {
    if (!camera) return;
    from = camera->fieldOfView;
    elapsed = 0.0f;
    direction = -1;
}

void FovKick::Advance(float dt) {
    if (!camera || direction == 0) return;
    elapsed += dt;
    const float duration = direction > 0 ? TimeToIncrease : TimeToDecrease;
    const float target = direction > 0 ? originalFov + FOVIncrease : originalFov;
    // A duration of zero counts as finished, which avoids the division and puts the view on its
    // target in one step.
    const float t = duration > 0.0f ? elapsed / duration : 1.0f;
    // With base 60, increase 3 and 1 second, 0.5 s gives t = 0.5 and a view of 61.5. A KickDown at
    // that point runs from 61.5 back to 60. A long frame may push t past 1; the clamp in
    // SmoothStep01 keeps the view from overshooting.
    camera->fieldOfView = from + (target - from) * SmoothStep01(t);
    if (t >= 1.0f) direction = 0;
}

// ---------------------------------------------------------------------------------------------
// Head bob
// ---------------------------------------------------------------------------------------------

void HeadBob::Setup(const glm::vec3& cameraLocalPosition, float stepInterval) {
    origin = cameraLocalPosition;
    // DoHeadBob divides by the interval, so zero or a negative value is replaced by 1.
    interval = stepInterval > 0.0f ? stepInterval : 1.0f;
    cycle = 0.0f;
}

// Progress depends on distance, not on time alone: at speed 0 the cycle stands still and the same
// position comes back.
glm::vec3 HeadBob::DoHeadBob(float speed, float dt) {
    // Two steps per cycle, one step every `interval` metres of step progress.
    cycle = std::fmod(cycle + speed * dt / (2.0f * interval), 1.0f);
    const float x = std::sin(cycle * kTwoPi) * HorizontalBobRange;
    // The absolute value doubles the number of dips, hence the 0.5. With ratio 2 and both ranges
    // 0.1, cycle 0.25 gives x = 0.1, y = -0.1, cycle 0.5 gives about 0 for both, and cycle 0.75
    // gives x = -0.1, y = -0.1.
    const float y = -std::abs(std::sin(cycle * kTwoPi * VerticaltoHorizontalRatio * 0.5f)) * VerticalBobRange;
    return origin + glm::vec3(x, y, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Landing dip
// ---------------------------------------------------------------------------------------------

void JumpBob::Advance(float dt) {
    if (!running) return;
    elapsed += dt;
    // The floor keeps a BobDuration of 0 from dividing by zero below.
    const float half = std::max(BobDuration, 1e-4f);
    // With duration 0.2 and amount 0.1, the offset is 0.05 at 0.1 s, 0.1 at 0.2 s and 0.05 again
    // at 0.3 s.
    if (elapsed < half) offset = BobAmount * (elapsed / half);
    else if (elapsed < 2.0f * half) offset = BobAmount * (2.0f - elapsed / half);
    else {
        // Set to exactly zero, so a long frame that skips past the end leaves no remainder.
        offset = 0.0f;
        running = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Codecs
// ---------------------------------------------------------------------------------------------

Json FieldCodec<FovKick>::Write(const FovKick& k) {
    return Json{{"FOVIncrease", k.FOVIncrease}, {"TimeToIncrease", k.TimeToIncrease}, {"TimeToDecrease", k.TimeToDecrease}};
}
void FieldCodec<FovKick>::Read(const Json& j, FovKick& k, LoadContext& ctx) {
    detail::ReadObjectFields(j, {"FOVIncrease", "TimeToIncrease", "TimeToDecrease"}, "a field-of-view kick",
                             [&](const std::string& key, const Json& v) {
                                 // The last branch takes whatever key is left, so a name added to
                                 // the list needs its own branch or its value lands in
                                 // TimeToDecrease.
                                 if (key == "FOVIncrease") FieldCodec<float>::Read(v, k.FOVIncrease, ctx);
                                 else if (key == "TimeToIncrease") FieldCodec<float>::Read(v, k.TimeToIncrease, ctx);
                                 else FieldCodec<float>::Read(v, k.TimeToDecrease, ctx);
                             });
    // Checked after the fields are read, so `k` already holds the new values when this throws.
    NotNegative(k.TimeToIncrease, "TimeToIncrease");
    NotNegative(k.TimeToDecrease, "TimeToDecrease");
}

Json FieldCodec<HeadBob>::Write(const HeadBob& b) {
    return Json{{"HorizontalBobRange", b.HorizontalBobRange}, {"VerticalBobRange", b.VerticalBobRange},
                {"VerticaltoHorizontalRatio", b.VerticaltoHorizontalRatio}};
}
void FieldCodec<HeadBob>::Read(const Json& j, HeadBob& b, LoadContext& ctx) {
    detail::ReadObjectFields(j, {"HorizontalBobRange", "VerticalBobRange", "VerticaltoHorizontalRatio"}, "a head bob",
                             [&](const std::string& key, const Json& v) {
                                 if (key == "HorizontalBobRange") FieldCodec<float>::Read(v, b.HorizontalBobRange, ctx);
                                 else if (key == "VerticalBobRange") FieldCodec<float>::Read(v, b.VerticalBobRange, ctx);
                                 else FieldCodec<float>::Read(v, b.VerticaltoHorizontalRatio, ctx);
                             });
}

Json FieldCodec<JumpBob>::Write(const JumpBob& b) { return Json{{"BobDuration", b.BobDuration}, {"BobAmount", b.BobAmount}}; }
void FieldCodec<JumpBob>::Read(const Json& j, JumpBob& b, LoadContext& ctx) {
    detail::ReadObjectFields(j, {"BobDuration", "BobAmount"}, "a landing dip", [&](const std::string& key, const Json& v) {
        if (key == "BobDuration") FieldCodec<float>::Read(v, b.BobDuration, ctx);
        else FieldCodec<float>::Read(v, b.BobAmount, ctx);
    });
    NotNegative(b.BobDuration, "BobDuration");
}

}  // namespace cw
