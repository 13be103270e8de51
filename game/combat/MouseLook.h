// The rig's look: turns the body about the vertical axis and the camera about its own x axis by
// the frame's "Mouse X" and "Mouse Y" amounts, keeps the camera's tilt within limits and can
// smooth the turn. A plain settings object owned by FirstPersonController, not a component.
#pragma once

#include "engine/core/FieldCodec.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cw {

class Transform;

struct MouseLook {
    // --- designer settings ---------------------------------------------------------------------
    float XSensitivity = 2.0f;  // degrees of yaw per unit of "Mouse X"
    float YSensitivity = 2.0f;  // degrees of pitch per unit of "Mouse Y"
    bool clampVerticalRotation = true;
    float MinimumX = -90.0f;  // degrees
    float MaximumX = 90.0f;
    bool smooth = false;
    float smoothTime = 5.0f;
    bool lockCursor = true;

    // --- state -----------------------------------------------------------------------------
    glm::quat characterTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat cameraTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool cursorIsLocked = true;
    // What the look set last, so a turn made by someone else (a cut, a test driver) is kept as
    // the new target instead of being undone on the next frame.
    glm::quat characterApplied{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat cameraApplied{1.0f, 0.0f, 0.0f, 0.0f};

    // Takes the body's and the camera's current local rotations as the targets.
    void Init(const Transform& character, const Transform& camera);
    // One frame of looking: reads the axes, moves the targets and the two transforms. `scale`
    // multiplies the yaw and the pitch (the player's aim settings; 1, 1 leaves them as they are).
    void LookRotation(Transform& character, Transform& camera, glm::vec2 scale = glm::vec2(1.0f));
    // Applies a turn given in degrees (yaw right, pitch up), the way the axes do.
    void Turn(float yawDegrees, float pitchDegrees, Transform& character, Transform& camera);
    void SetCursorLock(bool value);
    // Keeps the lock state: Escape releases it, a press of "Fire1" takes it again. The desktop
    // looks by dragging, so the state never captures the pointer.
    void UpdateCursorLock();

    // The camera target's tilt kept within MinimumX..MaximumX degrees (x axis only).
    glm::quat ClampRotationAroundXAxis(glm::quat q) const;
};

template <>
struct FieldCodec<MouseLook> {
    static constexpr const char* kind = "mouseLook";
    static Json Write(const MouseLook& m);
    static void Read(const Json& j, MouseLook& m, LoadContext& ctx);
};

}  // namespace cw
