#include "game/combat/SniperController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/combat/Hit_Body.h"
#include "game/combat/ShotCycle.h"
#include "game/combat/KillCam.h"
#include "game/level/GameStateManager.h"
#include "game/profile/BallisticsSetting.h"
#include "game/profile/PlayerPrefsManager.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {
constexpr float kWindOffset = 0.04f;   // of the screen width, for a wind of 30 km/h
constexpr float kDistanceOffset = 0.07f;  // of the screen height, for a target 1000 m away
// The slide was once scaled by the frame time; it keeps the length it had at 60 frames a second.
constexpr float kSlideFrameTime = 1.0f / 60.0f;

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

// Designer fields: smoothing (2), slideGain (1), source, shootClip, reloadClip, windSpeed and distance (0).
// Run time: scope and scopeAnim (from the level controller), speed (the profile's sensitivity),
// straffe, mouseLook, smoothV, canShoot, minX/maxX and upY/downY (0 until the owner sets them).
void SniperController::Register(TypeBuilder<SniperController>& t) {
    t.Field("scope", &SniperController::scope, FieldMode::RunTime);
    t.Field("scopeAnim", &SniperController::scopeAnim, FieldMode::RunTime);
    t.Field("speed", &SniperController::speed, FieldMode::RunTime);
    t.Field("straffe", &SniperController::straffe, FieldMode::RunTime);
    t.Field("slideGain", &SniperController::slideGain, FieldMode::Designer);
    t.Field("mouseLook", &SniperController::mouseLook, FieldMode::RunTime);
    t.Field("smoothV", &SniperController::smoothV, FieldMode::RunTime);
    t.Field("smoothing", &SniperController::smoothing, FieldMode::Designer);
    t.Field("canShoot", &SniperController::canShoot, FieldMode::RunTime);
    t.Field("source", &SniperController::source, FieldMode::Designer);
    t.Field("shootClip", &SniperController::shootClip, FieldMode::Designer);
    t.Field("reloadClip", &SniperController::reloadClip, FieldMode::Designer);
    t.Field("minX", &SniperController::minX, FieldMode::RunTime);
    t.Field("maxX", &SniperController::maxX, FieldMode::RunTime);
    t.Field("upY", &SniperController::upY, FieldMode::RunTime);
    t.Field("downY", &SniperController::downY, FieldMode::RunTime);
    t.Field("windSpeed", &SniperController::windSpeed, FieldMode::Designer);
    t.Field("distance", &SniperController::distance, FieldMode::Designer);

    t.Handler("InitSensitivity", &SniperController::InitSensitivity);
    t.Handler("SetSensitivty", &SniperController::SetSensitivty);
    t.Handler("SetWindSpeed", &SniperController::SetWindSpeed);
    t.Handler("SetDistance", &SniperController::SetDistance);
    t.Handler("AnimationCompleted", &SniperController::AnimationCompleted);
    t.Handler("SetHorizontalLimmits", &SniperController::SetHorizontalLimmits);
    t.Handler("SetSeeLimmits", &SniperController::SetSeeLimmits);
}
CW_REGISTER_TYPE(SniperController)

// =============================================================================================
// Handlers
// =============================================================================================

void SniperController::InitSensitivity() { speed = PlayerPrefsManager::GetSensitivity(); }

// The limits are world x values fixed around the position at the time of the call: at x = 5,
// limits of 20 and 20 allow -15 to 25. Moving the scope afterwards does not move them.
void SniperController::SetHorizontalLimmits(float rightLimit, float leftLimit) {
    const float x = GetTransform().GetPosition().x;
    maxX = x + rightLimit;
    minX = x - leftLimit;
}

// Tilt is positive upward, so upY holds the lower bound and downY the upper one: 15 up and 45 down
// give -45 to 15.
void SniperController::SetSeeLimmits(float seeUp, float seeDown) {
    upY = -seeDown;
    downY = seeUp;
}

// Turns the announced wind into a share of the screen width; any other value leaves windSpeed as
// it was.
void SniperController::SetWindSpeed(float wind) {
    // Exact comparisons on purpose: the levels announce exactly these winds.
    if (wind == 30.0f) windSpeed = kWindOffset;
    else if (wind == -30.0f) windSpeed = -kWindOffset;
}

void SniperController::SetDistance(float dis) {
    if (dis == 1000.0f) distance = kDistanceOffset;
    else if (dis == -1000.0f) distance = -kDistanceOffset;
}

// =============================================================================================
// Life cycle
// =============================================================================================

void SniperController::OnCreated() {
    _transform = &GetTransform();
    // May stay null: the scope then still moves, and Shoot skips the ray but plays its sounds.
    _camera = GetSceneObject().GetComponent<Camera>();
    if (!_camera) Log::Error("SniperController on \"" + GetSceneObject().GetName() + "\": no camera on its object; it cannot aim");
    InitSensitivity();
}

void SniperController::OnFirstFrame() {
    canShoot = true;
    // When a level exists, its scope replaces whatever was set in the field, and the animator is
    // then taken from that scope.
    if (GameStateManager* level = GameStateManager::instance.Get()) scope = level->GetScope();
    scopeAnim = scope ? scope->GetComponent<Animator>() : nullptr;
}

float SniperController::SlidePerUnit() const { return speed * slideGain * kSlideFrameTime; }

void SniperController::OnFrame() {
    // The rail scope holds the pointer while the level is played, as the walking rig does.
    const GameStateManager* level = GameStateManager::instance.Get();
    Input::WantPointerHeld(level && level->IsPlaying());
    const bool aiming = GameStateManager::InputReachesRifle() && !KillCam::IsAnyPlaying();
    straffe = aiming ? Input::Axis("Mouse X") * SlidePerUnit() : 0.0f;
    _transform->Translate(glm::vec3(straffe, 0.0f, 0.0f), Space::Self);
    glm::vec3 p = _transform->GetPosition();
    p.x = std::clamp(p.x, std::min(minX, maxX), std::max(minX, maxX));
    _transform->SetPosition(p);

    // A smoothing below 1 would overshoot; Lerp's clamp keeps it a plain follow then.
    smoothV.x = Lerp(smoothV.x, (aiming ? Input::Axis("Mouse Y") : 0.0f) * speed * smoothing, smoothing != 0.0f ? 1.0f / smoothing : 1.0f);
    mouseLook += smoothV;
    mouseLook.x = std::clamp(mouseLook.x, std::min(upY, downY), std::max(upY, downY));
    glm::quat look = glm::angleAxis(glm::radians(-mouseLook.x), glm::vec3(1, 0, 0));
    if (BallisticsSetting::IsMarksman()) {
        // A scope held by hand sways; Shift (the run button) or the pad's left shoulder holds the breath.
        sway.Advance(Time::DeltaTime(), aiming && (Input::Held("Run") || Input::Held("ZoomStepOut")));
        look = look * sway.Rotation();
    }
    _transform->SetLocalRotation(look);

    if (aiming && Input::Pressed("Fire1") && canShoot) StartRoutine(Shoot());
}

void SniperController::OnTurnedFromOutside() {
    // Keep the tilt it was given; the limits still hold it on the next frame.
    const glm::vec3 forward = GetTransform().GetLocalRotation() * glm::vec3(0, 0, 1);
    // The reverse of the rotation set in OnFrame: a forward.y of 0.5 gives 30 degrees. The clamp
    // keeps a rounding error just past 1 from making asin return NaN.
    mouseLook.x = glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    // A leftover step would go on turning the view away from the tilt just taken over.
    smoothV.x = 0.0f;
}

Coroutine SniperController::Shoot() {
    return RunShotCycle({canShoot, scopeAnim, source, shootClip, reloadClip, GetTransform()}, _camera, ShotPoint());
}

glm::vec2 SniperController::ShotPoint() const {
    // The arcade shot leaves the centre by the wind and distance offsets; a flying bullet leaves
    // through the centre and the level's wind and gravity move it on the way.
    if (BallisticsSetting::IsMarksman()) return glm::vec2(0.5f);
    return glm::vec2(0.5f + windSpeed, 0.5f + distance);
}

}  // namespace cw
