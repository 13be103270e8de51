// The character screen's camera: orbits a target point as the player drags (mouse, finger or a
// gamepad's right stick, all arriving as "Mouse X" and "Mouse Y"), zooms with the wheel, keeps
// in front of colliders, and lets the drag's speed die away.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace cw {

class DragMouseOrbit : public Component {
public:
    static void Register(TypeBuilder<DragMouseOrbit>& t);

    // --- designer settings -------------------------------------------------------------------
    Ref<SceneObject> targetToLook;
    float distance = 5.0f;
    float xSpeed = 120.0f;
    float ySpeed = 120.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float distanceMin = 0.5f;
    float distanceMax = 15.0f;
    float smoothTime = 2.0f;

    void SetTarget(SceneObject* t) { targetToLook.Reset(t); }
    // Wraps once into -360..360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);

    float GetYaw() const { return rotationYAxis; }
    float GetPitch() const { return rotationXAxis; }

    // Takes the starting angles from the pose and restores normal game speed.
    void OnFirstFrame() override;
    // The orbit step, after every component's frame.
    void OnFrameEnd() override;

private:
    float rotationYAxis = 0.0f;
    float rotationXAxis = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
};

}  // namespace cw
