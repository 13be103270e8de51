#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace cw {

// Designer fields: fieldOfView (60 degrees, vertical), nearClipPlane (0.3), farClipPlane (1000).
void Camera::Register(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
}
CW_REGISTER_TYPE(Camera)

Camera* Camera::Main() {
    const World* world = World::TryCurrent();
    if (!world) return nullptr;
    Camera* firstActive = nullptr;
    for (Camera* c : world->FindObjectsOfType<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->GetGameObject().GetTag() == "MainCamera") return c;
        if (!firstActive) firstActive = c;
    }
    return firstActive;
}

float Camera::GetAspect() { return float(Screen::GetWidth()) / float(Screen::GetHeight()); }

glm::vec3 Camera::ViewportToCameraDirection(const glm::vec3& viewport) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {(viewport.x * 2.0f - 1.0f) * tanHalf * GetAspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f};
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = ViewportToCameraDirection(viewport);
    const glm::quat rotation = t.GetRotation();
    return {t.GetPosition() + rotation * (local * nearClipPlane), glm::normalize(rotation * local)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& pixels) const {
    return ViewportPointToRay({pixels.x / float(Screen::GetWidth()), pixels.y / float(Screen::GetHeight()), pixels.z});
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = glm::inverse(t.GetRotation()) * (world - t.GetPosition());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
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
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * float(Screen::GetWidth()), v.y * float(Screen::GetHeight()), v.z};
}

glm::mat4 Camera::GetViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::GetProjectionMatrix() const {
    // Left-handed: camera space looks down +Z, as the transform's forward does.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), GetAspect(), nearClipPlane, farClipPlane);
}

}  // namespace cw
