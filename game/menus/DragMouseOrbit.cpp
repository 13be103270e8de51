/*
 * Turns drag input into angular velocity, velocity into yaw and pitch, and those angles plus a
 * distance into a camera pose around the target. Velocity carries over between frames and is
 * reduced at the end of each step, which makes the view glide on after a drag.
 */
#include "game/menus/DragMouseOrbit.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

#include <algorithm>

namespace cw {

// Designer fields: targetToLook (none), distance (5), xSpeed (120), ySpeed (120), yMinLimit (-20),
// yMaxLimit (80), distanceMin (0.5), distanceMax (15), smoothTime (2); run time: rotationYAxis,
// rotationXAxis, velocityX, velocityY (all 0).
void DragMouseOrbit::Register(TypeBuilder<DragMouseOrbit>& t) {
    t.Field("targetToLook", &DragMouseOrbit::targetToLook, FieldMode::Designer);
    t.Field("distance", &DragMouseOrbit::distance, FieldMode::Designer);
    t.Field("xSpeed", &DragMouseOrbit::xSpeed, FieldMode::Designer);
    t.Field("ySpeed", &DragMouseOrbit::ySpeed, FieldMode::Designer);
    t.Field("yMinLimit", &DragMouseOrbit::yMinLimit, FieldMode::Designer);
    t.Field("yMaxLimit", &DragMouseOrbit::yMaxLimit, FieldMode::Designer);
    t.Field("distanceMin", &DragMouseOrbit::distanceMin, FieldMode::Designer);
    t.Field("distanceMax", &DragMouseOrbit::distanceMax, FieldMode::Designer);
    t.Field("smoothTime", &DragMouseOrbit::smoothTime, FieldMode::Designer);
    t.Field("rotationYAxis", &DragMouseOrbit::rotationYAxis, FieldMode::RunTime);
    t.Field("rotationXAxis", &DragMouseOrbit::rotationXAxis, FieldMode::RunTime);
    t.Field("velocityX", &DragMouseOrbit::velocityX, FieldMode::RunTime);
    t.Field("velocityY", &DragMouseOrbit::velocityY, FieldMode::RunTime);
}
CW_REGISTER_TYPE(DragMouseOrbit)

float DragMouseOrbit::ClampAngle(float angle, float min, float max) {
    // One turn is removed at most: 400 becomes 40, while 725 becomes 365 and is then held at max.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void DragMouseOrbit::OnFirstFrame() {
    const glm::vec3 euler = GetTransform().GetEulerAngles();
    rotationYAxis = euler.y;
    rotationXAxis = euler.x;
    // This is the global time scale, not a setting of this camera, and CharacterSelection spawns a
    // new camera for every character change.
    Time::SetTimeScale(1.0f);
}

void DragMouseOrbit::OnFrameEnd() {
    SceneObject* target = targetToLook.Get();
    if (!target) return;
    // Adds to the velocity, in degrees per frame. With speed 120, input 0.5 and distance 5 this
    // adds 120 x 0.5 x 5 x 0.02 = 6. The vertical line has no distance factor and adds 1.2.
    velocityX += xSpeed * Input::Axis("Mouse X") * distance * 0.02f;
    velocityY += ySpeed * Input::Axis("Mouse Y") * 0.02f;
    rotationYAxis += velocityX;
    rotationXAxis -= velocityY;
    // Only pitch is limited; yaw may turn without end.
    rotationXAxis = ClampAngle(rotationXAxis, yMinLimit, yMaxLimit);
    const glm::quat rotation = Transform::EulerToQuat({rotationXAxis, rotationYAxis, 0.0f});

    // A wheel input of 0.1 moves the camera 0.5 closer, from 5 to 4.5.
    distance = std::clamp(distance - Input::Axis("Mouse ScrollWheel") * 5.0f, distanceMin, distanceMax);
    const glm::vec3 targetPosition = target->GetTransform().GetPosition();
    RayHitInfo hit;
    if (Physics::CastSegment(targetPosition, GetTransform().GetPosition(), hit)) distance -= hit.distance;

    // Steps back from the target along the camera's own forward axis, so the target stays centred:
    // with no rotation and distance 5, the offset is (0, 0, -5).
    const glm::vec3 position = rotation * glm::vec3(0.0f, 0.0f, -distance) + targetPosition;
    GetTransform().SetRotation(rotation);
    GetTransform().SetPosition(position);

    // At smoothTime 2, a frame of 1/60 second removes about 3.3% of the velocity. The upper clamp
    // makes a very long frame stop the motion; a factor above 1 would reverse it.
    const float t = std::clamp(Time::DeltaTime() * smoothTime, 0.0f, 1.0f);
    velocityX += (0.0f - velocityX) * t;
    velocityY += (0.0f - velocityY) * t;
}

}  // namespace cw
