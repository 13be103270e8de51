/*
 * Turns axis input into yaw on a body and pitch on a camera by way of two stored target rotations,
 * which the transforms either take at once or ease towards. Init seeds the targets, and each Turn
 * first checks whether the transforms still hold what the previous one left there. The codec at
 * the end saves and loads the settings only, not the targets or the lock state.
 */
#include "game/combat/MouseLook.h"

#include "engine/core/ObjectKeys.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace cw {

void MouseLook::Init(const Transform& character, const Transform& camera) {
    characterTargetRot = character.GetLocalRotation();
    cameraTargetRot = camera.GetLocalRotation();
    characterApplied = characterTargetRot;
    cameraApplied = cameraTargetRot;
}

namespace {
// A quaternion and its negation are the same rotation, hence the absolute value. The tolerance
// absorbs rounding and amounts to about 0.16 degrees.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }
}  // namespace

void MouseLook::LookRotation(Transform& character, Transform& camera, glm::vec2 scale) {
    const float yaw = Input::Axis("Mouse X") * XSensitivity * scale.x;
    const float pitch = Input::Axis("Mouse Y") * YSensitivity * scale.y;
    Turn(yaw, pitch, character, camera);
    UpdateCursorLock();
}

void MouseLook::Turn(float yawDegrees, float pitchDegrees, Transform& character, Transform& camera) {
    // Compared with the applied rotation, not the target: while smoothing, the transform lags
    // behind its target, and a comparison with that would throw away the rest of the turn.
    if (!SameRotation(character.GetLocalRotation(), characterApplied)) characterTargetRot = character.GetLocalRotation();
    if (!SameRotation(camera.GetLocalRotation(), cameraApplied)) cameraTargetRot = camera.GetLocalRotation();
    characterTargetRot = characterTargetRot * glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    // Negated so that positive pitch looks up; MinimumX therefore limits looking up and MaximumX
    // looking down.
    cameraTargetRot = cameraTargetRot * glm::angleAxis(glm::radians(-pitchDegrees), glm::vec3(1, 0, 0));
    if (clampVerticalRotation) cameraTargetRot = ClampRotationAroundXAxis(cameraTargetRot);

    if (smooth) {
        // smoothTime works as a rate: 5 with a 0.02 s frame covers 0.1 of the remaining turn. The
        // clamp keeps a long frame from overshooting.
        const float t = std::clamp(smoothTime * Time::DeltaTime(), 0.0f, 1.0f);
        character.SetLocalRotation(glm::slerp(character.GetLocalRotation(), characterTargetRot, t));
        camera.SetLocalRotation(glm::slerp(camera.GetLocalRotation(), cameraTargetRot, t));
    } else {
        character.SetLocalRotation(characterTargetRot);
        camera.SetLocalRotation(cameraTargetRot);
    }
    characterApplied = character.GetLocalRotation();
    cameraApplied = camera.GetLocalRotation();
}

glm::quat MouseLook::ClampRotationAroundXAxis(glm::quat q) const {
    // A half turn has w = 0 and no tilt to speak of; leave it rather than divide by zero.
    if (std::abs(q.w) < 1e-6f) return q;
    // Dividing by w makes x the tangent of half the tilt. With a limit of 90, a tilt of 100
    // degrees gives x = 1.19, is clamped to 90 and comes back as x = 1; normalizing then restores
    // unit length.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    float angleX = glm::degrees(2.0f * std::atan(q.x));
    angleX = std::clamp(angleX, MinimumX, MaximumX);
    q.x = std::tan(glm::radians(angleX) * 0.5f);
    return glm::normalize(q);
}

void MouseLook::SetCursorLock(bool value) {
    lockCursor = value;
    // Turning the lock on leaves the state alone; after a release it takes a "Fire1" press to set
    // it again.
    if (!lockCursor) cursorIsLocked = false;
}

void MouseLook::UpdateCursorLock() {
    if (!lockCursor) return;
    if (Input::KeyReleased(KeyCode::Escape)) cursorIsLocked = false;
    else if (Input::Pressed("Fire1")) cursorIsLocked = true;
}

Json FieldCodec<MouseLook>::Write(const MouseLook& m) {
    return Json{{"XSensitivity", m.XSensitivity}, {"YSensitivity", m.YSensitivity},
                {"clampVerticalRotation", m.clampVerticalRotation}, {"MinimumX", m.MinimumX},
                {"MaximumX", m.MaximumX}, {"smooth", m.smooth}, {"smoothTime", m.smoothTime},
                {"lockCursor", m.lockCursor}};
}

void FieldCodec<MouseLook>::Read(const Json& j, MouseLook& m, LoadContext& ctx) {
    detail::ReadObjectFields(j,
                             {"XSensitivity", "YSensitivity", "clampVerticalRotation", "MinimumX", "MaximumX", "smooth",
                              "smoothTime", "lockCursor"},
                             "the look settings", [&](const std::string& key, const Json& v) {
                                 // A key added to the list needs its own branch here, since the
                                 // last one takes whatever is left as lockCursor.
                                 if (key == "XSensitivity") FieldCodec<float>::Read(v, m.XSensitivity, ctx);
                                 else if (key == "YSensitivity") FieldCodec<float>::Read(v, m.YSensitivity, ctx);
                                 else if (key == "clampVerticalRotation") FieldCodec<bool>::Read(v, m.clampVerticalRotation, ctx);
                                 else if (key == "MinimumX") FieldCodec<float>::Read(v, m.MinimumX, ctx);
                                 else if (key == "MaximumX") FieldCodec<float>::Read(v, m.MaximumX, ctx);
                                 else if (key == "smooth") FieldCodec<bool>::Read(v, m.smooth, ctx);
                                 else if (key == "smoothTime") FieldCodec<float>::Read(v, m.smoothTime, ctx);
                                 else FieldCodec<bool>::Read(v, m.lockCursor, ctx);
                             });
    // Checked after the fields are read, as either limit may come first; std::clamp is undefined
    // when the lower bound exceeds the upper.
    if (m.MinimumX > m.MaximumX)
        throw FieldError("MinimumX (" + std::to_string(m.MinimumX) + ") must not be above MaximumX (" +
                         std::to_string(m.MaximumX) + ")");
}

}  // namespace cw
