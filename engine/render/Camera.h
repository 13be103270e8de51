// A point of view: where the scene is seen from and with what field of view. It looks along its
// transform's +Z, with +Y up and +X right. Game code casts rays through the screen with it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Ray.h"

#include <glm/glm.hpp>

#include <atomic>

namespace cw {

class World;

class Camera : public Component {
public:
    static void Register(TypeBuilder<Camera>& t);

    // --- designer fields ---------------------------------------------------------------------
    static constexpr float DefaultFieldOfView = 60.0f;
    static constexpr float DefaultNearClipPlane = 0.3f;
    static constexpr float DefaultFarClipPlane = 1000.0f;
    float fieldOfView = DefaultFieldOfView;  // vertical, degrees
    float nearDistance = DefaultNearClipPlane;
    float farDistance = DefaultFarClipPlane;
    // 0: an ordinary camera. Above 0: while active and enabled, its picture is drawn in place of
    // the main camera's (the highest wins), and Primary() still answers for the game's rays.
    int viewPriority = 0;

    // The first active, enabled camera whose object is tagged "PlayerView", else the first active,
    // enabled camera; nullptr when there is none (or no World).
    // Read from the world's index of live components: it costs the cameras, not the scene.
    static Camera* Primary();
    static Camera* Primary(const World& world);
    // The camera whose picture is drawn: the active, enabled camera of the highest viewPriority
    // above 0, else Primary().
    static Camera* Viewing();
    static Camera* Viewing(const World& world);

    // Width over height of the screen.
    static float GetAspect();

    // --- screen and world --------------------------------------------------------------------
    // Viewport: (0,0) bottom-left to (1,1) top-right; z is ignored. The ray starts on the near
    // plane and goes away from the camera through that point.
    Ray RayThroughViewport(const glm::vec3& viewport) const;
    // Pixels from the bottom-left corner of the screen.
    Ray RayThroughPixel(const glm::vec3& pixels) const;
    // x, y in viewport units, z the distance in front of the camera along its forward axis
    // (negative behind it).
    glm::vec3 ViewportOf(const glm::vec3& world) const;
    glm::vec3 PointAtViewport(const glm::vec3& viewport) const;
    glm::vec3 PixelOf(const glm::vec3& world) const;

    // For the renderer: world to camera space (+Z forward), and camera space to clip space.
    glm::mat4 GetViewMatrix() const;
    glm::mat4 GetProjectionMatrix() const;

    // The designer fields as the projection and the rays use them: fieldOfView within
    // [0.01, 179] degrees (60 when not a number), nearDistance finite and at least 1e-4,
    // farDistance finite and beyond it. The first change made warns, once per camera.
    struct Lens {
        float fieldOfView;
        float nearDistance;
        float farDistance;
    };
    Lens GetLens() const;

private:
    // The point on the camera-space plane z = 1 that the viewport point maps to.
    glm::vec3 ViewportToCameraDirection(const glm::vec3& viewport) const;

    mutable std::atomic<bool> warnedAboutLens{false};
};

}  // namespace cw
