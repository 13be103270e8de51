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

// Designer fields: fieldOfView (60 degrees, vertical), nearClipPlane (0.3), farClipPlane (1000),
// viewPriority (0).
void Camera::Register(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView, FieldMode::Designer);
    t.Field("nearClipPlane", &Camera::nearClipPlane, FieldMode::Designer);
    t.Field("farClipPlane", &Camera::farClipPlane, FieldMode::Designer);
    t.Field("viewPriority", &Camera::viewPriority, FieldMode::Designer);
}
CW_REGISTER_TYPE(Camera)

Camera* Camera::Main() {
    const World* world = World::TryCurrent();
    return world ? Main(*world) : nullptr;
}

Camera* Camera::Main(const World& world) {
    Camera* firstActive = nullptr;
    for (Camera* c : world.FindAll<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->GetSceneObject().GetTag() == "MainCamera") return c;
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
        if (c->viewPriority > 0 && c->IsActiveAndEnabled() && (!best || c->viewPriority > best->viewPriority)) best = c;
    return best ? best : Main(world);
}

float Camera::GetAspect() { return float(Screen::GetWidth()) / float(Screen::GetHeight()); }

Camera::Lens Camera::GetLens() const {
    Lens lens{};
    lens.fieldOfView = std::isnan(fieldOfView) ? DefaultFieldOfView
                                               : std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
    lens.nearClipPlane = std::isfinite(nearClipPlane) ? std::max(nearClipPlane, kMinNearClip) : DefaultNearClipPlane;
    // A far plane on or before the near one leaves no depth range: fall back to the usual distance.
    lens.farClipPlane = std::isfinite(farClipPlane) && farClipPlane > lens.nearClipPlane
                            ? farClipPlane
                            : std::max(DefaultFarClipPlane, lens.nearClipPlane * 10.0f);

    const bool changed = lens.fieldOfView != fieldOfView || lens.nearClipPlane != nearClipPlane ||
                         lens.farClipPlane != farClipPlane;  // NaN compares unequal: changed
    if (changed && !warnedAboutLens.load(std::memory_order_relaxed)) {
        std::ostringstream changes;
        NoteChange(changes, "fieldOfView", fieldOfView, lens.fieldOfView);
        NoteChange(changes, "nearClipPlane", nearClipPlane, lens.nearClipPlane);
        NoteChange(changes, "farClipPlane", farClipPlane, lens.farClipPlane);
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
    return {t.GetPosition() + rotation * (local * GetLens().nearClipPlane), glm::normalize(rotation * local)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& pixels) const {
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

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = GetTransform();
    return t.GetPosition() + t.GetRotation() * (ViewportToCameraDirection(viewport) * viewport.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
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
    return glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), GetAspect(), lens.nearClipPlane, lens.farClipPlane);
}

}  // namespace cw
