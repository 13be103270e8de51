#include "game/combat/KillCam.h"

#include "engine/core/Log.h"
#include "engine/core/Shown.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "game/ads/AdsManager.h"
#include "game/level/DamageManager.h"
#include "game/level/GameStateManager.h"
#include "game/profile/KillCamSetting.h"

#include <algorithm>

namespace cw {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kCameraLift = 0.05f;    // metres above the bullet's line: the bullet sits just below the centre
constexpr float kChestHeight = 1.1f;    // where the view looks at the falling figure
constexpr float kTracerWidth = 0.006f;  // metres
constexpr float kTracerClearance = 0.35f;  // the streak starts this far ahead of the camera, never across the lens

bool IsWithin(const SceneObject* object, const SceneObject& root) {
    for (; object; object = object->GetParent())
        if (object == &root) return true;
    return false;
}

float SmoothStep(float u) { return u * u * (3.0f - 2.0f * u); }
}  // namespace

// Designer fields: view, bullet, tracer, overlay, hiddenWhilePlaying; the slow motion's timing
// (bulletSpeed 50 m/s, flights of 1.6 to 2.4 s, fallTime 1 s, holdTime 0.35 s) and the path
// (muzzleReach 0.6 m, chaseDistance 0.8 m, stopShort 3.5 m, tracerLength 2.5 m). The longest
// replay, 3.75 s, ends before the 4 s completion delay does. Run time: isPlaying, playTime.
void KillCam::Register(TypeBuilder<KillCam>& t) {
    t.StaticField("instance", &KillCam::instance, FieldMode::RunTime);
    t.Field("view", &KillCam::view, FieldMode::Designer);
    t.Field("bullet", &KillCam::bullet, FieldMode::Designer);
    t.Field("tracer", &KillCam::tracer, FieldMode::Designer);
    t.Field("overlay", &KillCam::overlay, FieldMode::Designer);
    t.Field("hiddenWhilePlaying", &KillCam::hiddenWhilePlaying, FieldMode::Designer);
    t.Field("bulletSpeed", &KillCam::bulletSpeed, FieldMode::Designer);
    t.Field("shortestFlight", &KillCam::shortestFlight, FieldMode::Designer);
    t.Field("longestFlight", &KillCam::longestFlight, FieldMode::Designer);
    t.Field("fallTime", &KillCam::fallTime, FieldMode::Designer);
    t.Field("holdTime", &KillCam::holdTime, FieldMode::Designer);
    t.Field("muzzleReach", &KillCam::muzzleReach, FieldMode::Designer);
    t.Field("chaseDistance", &KillCam::chaseDistance, FieldMode::Designer);
    t.Field("stopShort", &KillCam::stopShort, FieldMode::Designer);
    t.Field("tracerLength", &KillCam::tracerLength, FieldMode::Designer);
    t.Field("isPlaying", &KillCam::isPlaying, FieldMode::ReadOnly);
    t.Field("playTime", &KillCam::playTime, FieldMode::ReadOnly);
    t.Handler("Skip", &KillCam::Skip);
}
CW_REGISTER_TYPE(KillCam)

void KillCam::OnCreated() { instance = this; }

// =============================================================================================
// What the game tells it
// =============================================================================================

void KillCam::NoteShot(const BulletFlight& flight, const RayHitInfo& hit) {
    KillCam* cam = instance.Get();
    if (!cam || !hit.transform || flight.IsEmpty()) return;
    cam->lastShot = Shot{flight, &hit.transform->GetSceneObject(), Time::FrameCount()};
}

void KillCam::NoteLastThugDown(SceneObject* thug) {
    KillCam* cam = instance.Get();
    if (cam && thug && cam->IsLive()) cam->OnLastThugDown(*thug);
}

void KillCam::OnLastThugDown(SceneObject& thug) {
    if (played || isPlaying || pendingShot || !KillCamSetting::IsOn()) return;
    // Only a death that has just set the completion going: not one whose level cannot complete
    // or has already failed.
    if (!StillCompleting()) return;
    // Only a thug killed by a shot of this very frame: there is a bullet to follow.
    if (!lastShot || lastShot->frame != Time::FrameCount() || !IsWithin(lastShot->struck.Get(), thug)) return;
    pendingShot = lastShot;
    pendingVictim = &thug;
}

bool KillCam::StillCompleting() const {
    const GameStateManager* controller = GameStateManager::instance.Get();
    return controller && controller->GetRunOutcome() == GameStateManager::RunOutcome::Completing;
}

// =============================================================================================
// The replay
// =============================================================================================

void KillCam::OnFrameEnd() {
    if (pendingShot) Begin();
    if (!isPlaying) return;
    // The completion (or anything else) has come: the end screen is seen through the rifle.
    if (!StillCompleting()) {
        Finish();
        return;
    }
    const bool laterFrame = Time::FrameCount() > startFrame;  // the killing press itself skips nothing
    if (laterFrame && Input::GetAnyPressDown()) {
        Finish();
        return;
    }
    if (laterFrame) playTime += Time::DeltaTime();
    if (playTime >= GetDuration()) {
        Finish();
        return;
    }
    Pose();
}

void KillCam::Begin() {
    shot = *pendingShot;
    pendingShot.reset();
    SceneObject* victim = pendingVictim.Get();
    pendingVictim.Reset();
    Camera* camera = view.Get();
    if (!victim || !StillCompleting()) return;
    if (!camera) {
        Warn("no view camera to follow the bullet with; the kill cam is skipped");
        return;
    }
    played = true;
    isPlaying = true;
    playTime = 0.0f;
    startFrame = Time::FrameCount();

    // The bullet leaves the muzzle, a little ahead of the eye along its flight.
    const float reach = shot.flight.GetLength();
    muzzleAt = std::min(muzzleReach, reach * 0.5f);
    flightLength = reach - muzzleAt;
    flightTime = std::clamp(bulletSpeed > 0.0f ? flightLength / bulletSpeed : longestFlight, shortestFlight,
                            std::max(shortestFlight, longestFlight));

    // The thug as it stood, standing again until the bullet has struck; its dead body waits.
    const Transform& pose = victim->GetTransform();
    victimPosition = pose.GetPosition();
    victimRotation = pose.GetRotation();
    figure = CopyFigure(*victim, nullptr);
    if (SceneObject* f = figure.Get()) {
        f->GetTransform().SetPosition(victimPosition);
        f->GetTransform().SetRotation(victimRotation);
        f->GetTransform().SetLocalScale(pose.GetLossyScale());
    }
    deadBody.Reset();
    if (const DamageManager* person = victim->GetComponent<DamageManager>())
        if (SceneObject* body = person->GetDeadBody()) {
            deadBody = body;
            deadBodyWasShown = body->IsActiveFlag();
            body->SetShown(false);
        }

    savedAlpha.clear();
    for (const Ref<UiGroup>& group : hiddenWhilePlaying) savedAlpha.push_back(group ? float(group->alpha) : 1.0f);
    // The banner would sit over the replay's top bar.
    if (AdsManager* ads = AdsManager::instance.Get()) {
        ads->HideBannerAd();
        bannerHidden = true;
    }
    camera->GetSceneObject().SetShown(true);
    SetShown(overlay, true);
    SetShown(bullet, true);
    SetShown(tracer, true);
    Pose();
}

glm::vec3 KillCam::Along(float distance) const {
    const BulletFlight& flight = shot.flight;
    if (distance >= 0.0f) return flight.PointAlong(distance);
    return flight.PointAlong(0.0f) + flight.DirectionAlong(0.0f) * distance;
}

void KillCam::Pose() {
    const BulletFlight& flight = shot.flight;
    const float flown = flightTime > 0.0f ? std::min(playTime / flightTime, 1.0f) : 1.0f;
    // The flight's own pace, slowed to the replay's length: a bullet that slows down in the air
    // slows down here too.
    const float reach = flight.GetLength();
    const float share = reach > 0.0f ? flight.DistanceAt(flown * flight.GetDuration()) / reach : flown;
    const float travelled = muzzleAt + flightLength * (flown >= 1.0f ? 1.0f : share);
    const glm::vec3 bulletAt = flight.PointAlong(travelled);
    const glm::vec3 dir = flight.DirectionAlong(travelled);
    const bool inFlight = flown < 1.0f;
    // The camera behind the bullet, until it stops short of the thug.
    const float along = std::clamp(travelled - chaseDistance, muzzleAt - chaseDistance,
                                   std::max(reach - stopShort, muzzleAt - chaseDistance));

    if (SceneObject* b = bullet.Get()) {
        b->SetShown(inFlight);
        b->GetTransform().SetPosition(bulletAt);
        b->GetTransform().LookAt(bulletAt + dir);
    }
    if (SceneObject* streak = tracer.Get()) {
        const float from = std::max({travelled - tracerLength, along + kTracerClearance, muzzleAt});
        const float length = travelled - from;
        const glm::vec3 tail = flight.PointAlong(from);
        streak->SetShown(inFlight && length > 0.0f);
        streak->GetTransform().SetPosition(glm::mix(tail, bulletAt, 0.5f));
        streak->GetTransform().LookAt(bulletAt + dir);
        streak->GetTransform().SetLocalScale(glm::vec3(kTracerWidth, kTracerWidth, std::max(length, 1e-3f)));
    }

    // The thug topples backwards about its feet, faster as it goes, and lands as its dead body lies.
    const float fallen = fallTime > 0.0f ? std::clamp((playTime - flightTime) / fallTime, 0.0f, 1.0f)
                                         : (inFlight ? 0.0f : 1.0f);
    const glm::quat fall = glm::angleAxis(glm::radians(-90.0f * fallen * fallen), glm::vec3(1.0f, 0.0f, 0.0f));
    if (SceneObject* f = figure.Get()) f->GetTransform().SetRotation(victimRotation * fall);

    // Looking down the flight just past the bullet, then at the thug as it falls.
    if (Camera* camera = view.Get()) {
        const glm::vec3 eye = Along(along) + kUp * kCameraLift;
        const glm::vec3 chest = victimPosition + victimRotation * fall * glm::vec3(0.0f, kChestHeight, 0.0f);
        const glm::vec3 ahead = inFlight ? bulletAt + dir * std::max(reach - travelled, 1.0f) : flight.PointAlong(reach) + dir;
        const glm::vec3 target = glm::mix(ahead, chest, SmoothStep(fallen));
        Transform& t = camera->GetTransform();
        t.SetPosition(eye);
        if (glm::length(target - eye) > 1e-4f) t.LookAt(target);
    }

    for (const Ref<UiGroup>& group : hiddenWhilePlaying)
        if (UiGroup* g = group.Get()) g->alpha = 0.0f;
}

void KillCam::Finish() {
    isPlaying = false;
    if (Camera* camera = view.Get()) camera->GetSceneObject().SetShown(false);
    SetShown(overlay, false);
    SetShown(bullet, false);
    SetShown(tracer, false);
    for (std::size_t i = 0; i < hiddenWhilePlaying.size() && i < savedAlpha.size(); ++i)
        if (UiGroup* g = hiddenWhilePlaying[i].Get()) g->alpha = savedAlpha[i];
    // Back to the play screen, banner and all, for what is left of the completion delay.
    if (bannerHidden && StillCompleting())
        if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowBanner();
    bannerHidden = false;
    if (SceneObject* f = figure.Get()) {
        f->SetShown(false);  // gone from this very frame's picture, not only at its end
        Destroy(f);
    }
    figure.Reset();
    if (SceneObject* body = deadBody.Get()) body->SetShown(deadBodyWasShown);
    deadBody.Reset();
}

void KillCam::Skip() {
    pendingShot.reset();
    pendingVictim.Reset();
    if (isPlaying) Finish();
}

void KillCam::OnDisabled() { Skip(); }

// A copy of what is drawn of a person: its shown parts' meshes with their local poses, nothing
// that acts (no zones, colliders, paths or people logic).
SceneObject* KillCam::CopyFigure(const SceneObject& from, SceneObject* parent) const {
    SceneObject* copy = World::Current().CreateObject(parent ? from.GetName() : "KillCamFigure", parent);
    if (parent) {
        const Transform& t = from.GetTransform();
        copy->GetTransform().SetLocalPosition(t.GetLocalPosition());
        copy->GetTransform().SetLocalRotation(t.GetLocalRotation());
        copy->GetTransform().SetLocalScale(t.GetLocalScale());
    }
    if (const MeshRenderer* look = from.GetComponent<MeshRenderer>()) {
        MeshRenderer* drawn = copy->AddComponent<MeshRenderer>();
        drawn->mesh = look->mesh;
        drawn->color = look->color;
        drawn->texture = look->texture;
        drawn->castShadows = look->castShadows;
        drawn->receiveShadows = look->receiveShadows;
    }
    for (const auto& child : from.GetChildren())
        if (child->IsActiveFlag()) CopyFigure(*child, copy);
    return copy;
}

}  // namespace cw
