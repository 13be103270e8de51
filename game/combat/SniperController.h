// The rail scope: a camera that slides sideways along a rail between two limits and tilts up and
// down within two more. Its shot ray leaves the screen centre by the wind and distance offsets
// that its owner sets from the level's announced wind and target distance.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/OutsideTurnListener.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/combat/ScopeSway.h"

#include <glm/glm.hpp>

namespace cw {

class Camera;

class SniperController : public Component, public OutsideTurnListener {
public:
    static void Register(TypeBuilder<SniperController>& t);

    Ref<SceneObject> scope;  // replaced by the level controller's sniperScope before the first frame
    Ref<Animator> scopeAnim;
    float speed = 10.0f;  // sideways speed and tilt gain; the profile's sensitivity once created
    float straffe = 0.0f;  // the sideways step of the last frame, world units
    glm::vec2 mouseLook{0.0f};  // x: tilt in degrees, positive looks up
    glm::vec2 smoothV{0.0f};    // x: smoothed tilt step of the last frame
    float smoothing = 2.0f;
    // The slide's gain over `speed` (designer-set, 1: the slide of the rule as it stood at 60
    // frames a second). A mouse's movement is already a distance, so the slide is per unit of
    // movement, never per second: the same drag slides as far at any frame rate.
    float slideGain = 1.0f;
    // Metres the camera slides per unit of "Mouse X".
    float SlidePerUnit() const;
    bool canShoot = false;
    Ref<AudioSource> source;  // plays the reload clip
    ClipRef shootClip;
    ClipRef reloadClip;
    float minX = 0.0f, maxX = 0.0f;  // allowed world x of the camera
    float upY = 0.0f, downY = 0.0f;  // allowed range of mouseLook.x
    float windSpeed = 0.0f;  // horizontal viewport offset of the shot
    float distance = 0.0f;   // vertical viewport offset of the shot

    // --- handlers ------------------------------------------------------------------------------
    void InitSensitivity();
    void SetSensitivty(float s) { speed = s; }
    // The rail runs from `leftLimit` left to `rightLimit` right of where the camera is now.
    void SetHorizontalLimmits(float rightLimit, float leftLimit);
    // The tilt stays between `seeDown` degrees below and `seeUp` degrees above the level line.
    void SetSeeLimmits(float seeUp, float seeDown);
    // Only a wind of exactly 30 or -30 km/h moves the shot; anything else keeps the offset.
    void SetWindSpeed(float wind);
    // Only a distance of exactly 1000 or -1000 m moves the shot; anything else keeps the offset.
    void SetDistance(float dis);
    void AnimationCompleted() { canShoot = true; }
    // One shot through the offset viewport point, then the wait and the reload.
    Coroutine Shoot();
    // The viewport point the shot leaves through.
    glm::vec2 ShotPoint() const;

    // --- life cycle ----------------------------------------------------------------------------
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    // The runner's aim tilted the camera: carry on from that tilt.
    void OnTurnedFromOutside() override;

    // The hand's sway and the held breath ("Marksman" ballistics only; still otherwise).
    const ScopeSway& GetSway() const { return sway; }

private:
    ScopeSway sway;
    Transform* _transform = nullptr;
    Camera* _camera = nullptr;
};

}  // namespace cw
