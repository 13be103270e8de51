#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace cw {

namespace {

// A field of view of 0 or 180 degrees has no finite projection, and beyond them the view flips.
constexpr float kMinFieldOfView = 0.01f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinNearClip = 1e-4f;

// Adds "name given -> used" to the list when the field had to be changed (NaN always does).
void NoteChange(std::ostringstream& out, const char* name, float given, float used) {
    if (given == used) return;
    if (out.tellp() > 0) out << ", ";
    out << name << " " << given << " -> " << used;
}

}  // namespace

// Designer fields: fieldOfView (60 degrees, vertical), nearDistance (0.3), farDistance (1000),
// viewPriority (0).
void Camera::Register(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView, FieldMode::Designer);
    t.Field("nearDistance", &Camera::nearDistance, FieldMode::Designer);
    t.Field("farDistance", &Camera::farDistance, FieldMode::Designer);
    t.Field("viewPriority", &Camera::viewPriority, FieldMode::Designer);
}
CW_REGISTER_TYPE(Camera)

Camera* Camera::Primary() {
    const World* world = World::TryCurrent();
    return world ? Primary(*world) : nullptr;
}

Camera* Camera::Primary(const World& world) {
    Camera* firstActive = nullptr;
    for (Camera* c : world.FindAll<Camera>()) {
        if (!c->IsLive()) continue;
        if (c->GetSceneObject().GetTag() == "PlayerView") return c;
        if (!firstActive) firstActive = c;
    }
    return firstActive;
}

Camera* Camera::Viewing() {
    const World* world = World::TryCurrent();
    return world ? Viewing(*world) : nullptr;
}

Camera* Camera::Viewing(const World& world) {
    Camera* best = nullptr;
    for (Camera* c : world.FindAll<Camera>())
        if (c->viewPriority > 0 && c->IsLive() && (!best || c->viewPriority > best->viewPriority)) best = c;
    return best ? best : Primary(world);
}

float Camera::GetAspect() { return float(Screen::GetWidth()) / float(Screen::GetHeight()); }

Camera::Lens Camera::GetLens() const {
    Lens lens{};
    lens.fieldOfView = std::isnan(fieldOfView) ? DefaultFieldOfView
                                               : std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
    lens.nearDistance = std::isfinite(nearDistance) ? std::max(nearDistance, kMinNearClip) : DefaultNearClipPlane;
    // A far plane on or before the near one leaves no depth range: fall back to the usual distance.
    lens.farDistance = std::isfinite(farDistance) && farDistance > lens.nearDistance
                            ? farDistance
                            : std::max(DefaultFarClipPlane, lens.nearDistance * 10.0f);

    const bool changed = lens.fieldOfView != fieldOfView || lens.nearDistance != nearDistance ||
                         lens.farDistance != farDistance;  // NaN compares unequal: changed
    if (changed && !warnedAboutLens.load(std::memory_order_relaxed)) {
        std::ostringstream changes;
        NoteChange(changes, "fieldOfView", fieldOfView, lens.fieldOfView);
        NoteChange(changes, "nearDistance", nearDistance, lens.nearDistance);
        NoteChange(changes, "farDistance", farDistance, lens.farDistance);
        // Once per camera: the lens is read for every ray and every frame.
        if (changes.tellp() > 0 && !warnedAboutLens.exchange(true))
            Warn("unusable settings, using " + changes.str());
    }
    return lens;
}

glm::vec3 Camera::ViewportToCameraDirection(const glm::vec3& viewport) const {
    const float tanHalf = std::tan(glm::radians(GetLens().fieldOfView) * 0.5f);
    return {(viewport.x * 2.0f - 1.0f) * tanHalf * GetAspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f};
}

Ray Camera::RayThroughViewport(const glm::vec3& viewport) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = ViewportToCameraDirection(viewport);
    const glm::quat rotation = t.GetRotation();
    return {t.GetPosition() + rotation * (local * GetLens().nearDistance), glm::normalize(rotation * local)};
}

Ray Camera::RayThroughPixel(const glm::vec3& pixels) const {
    return RayThroughViewport({pixels.x / float(Screen::GetWidth()), pixels.y / float(Screen::GetHeight()), pixels.z});
}

glm::vec3 Camera::ViewportOf(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = glm::inverse(t.GetRotation()) * (world - t.GetPosition());
    const float tanHalf = std::tan(glm::radians(GetLens().fieldOfView) * 0.5f);
    // On the camera's own plane there is no projection; report the centre rather than infinity.
    if (std::abs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    return {(local.x / (local.z * tanHalf * GetAspect()) + 1.0f) * 0.5f, (local.y / (local.z * tanHalf) + 1.0f) * 0.5f,
            local.z};
}

glm::vec3 Camera::PointAtViewport(const glm::vec3& viewport) const {
    const Transform& t = GetTransform();
    return t.GetPosition() + t.GetRotation() * (ViewportToCameraDirection(viewport) * viewport.z);
}

glm::vec3 Camera::PixelOf(const glm::vec3& world) const {
    const glm::vec3 v = ViewportOf(world);
    return {v.x * float(Screen::GetWidth()), v.y * float(Screen::GetHeight()), v.z};
}

glm::mat4 Camera::GetViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::GetProjectionMatrix() const {
    // Left-handed: camera space looks down +Z, as the transform's forward does.
    const Lens lens = GetLens();
    return glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), GetAspect(), lens.nearDistance, lens.farDistance);
}

}  // namespace cw
