/*
 * Fire turns an aim ray into a path with the selected muzzle speed and the level's wind, and
 * Launch puts that path on a new object. Each physics step then evaluates the path at the old and
 * new flightTime and casts the straight segment between them. A hit or the time limit ends the
 * flight through Land, and the outcome goes to ResolveShotHit or ResolveShotMiss.
 */
#include "game/combat/FlyingBullet.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/combat/LevelBallistics.h"
#include "game/combat/ShotRay.h"

#include <algorithm>

namespace cw {

// Designer field: longestFlight (3 s). Run time: flightTime, landed.
void FlyingBullet::Register(TypeBuilder<FlyingBullet>& t) {
    t.Field("longestFlight", &FlyingBullet::longestFlight, FieldMode::Designer);
    t.Field("flightTime", &FlyingBullet::flightTime, FieldMode::ReadOnly);
    t.Field("landed", &FlyingBullet::landed, FieldMode::ReadOnly);
}
CW_REGISTER_TYPE(FlyingBullet)

FlyingBullet* FlyingBullet::Launch(const BulletPath& path) {
    SceneObject* object = World::Current().CreateObject("Bullet");
    object->GetTransform().SetPosition(path.origin);
    FlyingBullet* bullet = object->AddComponent<FlyingBullet>();
    bullet->path = path;
    bullet->trail = {path.origin};
    return bullet;
}

FlyingBullet* FlyingBullet::Fire(const Ray& aim) {
    BulletPath path;
    path.origin = aim.origin;
    const float length = glm::length(aim.direction);
    // A direction of almost no length falls back to +Z, since dividing by it would give an
    // unusable velocity.
    const glm::vec3 direction = length > 1e-6f ? aim.direction / length : glm::vec3(0.0f, 0.0f, 1.0f);
    path.velocity = direction * SelectedMuzzleSpeed();
    path.wind = LevelWind();
    return Launch(path);
}

void FlyingBullet::OnCreated() {
    if (trail.empty()) trail = {path.origin};
}

void FlyingBullet::OnPhysicsStep() {
    if (landed) return;
    const glm::vec3 from = path.PositionAt(flightTime);
    flightTime += Time::FixedDeltaTime();
    const glm::vec3 to = path.PositionAt(flightTime);
    RayHitInfo hit;
    if (Physics::CastSegment(from, to, hit, Physics::AllLayers)) {
        trail.push_back(hit.point);
        // Setting landed first keeps later steps from resolving the same shot twice. The path is
        // still read below, so the component must outlive the Destroy call in Land.
        Land();
        const glm::vec3 along = to - from;
        const float share = glm::length(along) > 1e-6f ? std::clamp(hit.distance / glm::length(along), 0.0f, 1.0f) : 1.0f;
        // Takes back the unflown part of the step: with 0.02 s steps, a hit 4 m along a 10 m
        // segment at flightTime 0.50 gives 0.488.
        const float struckAt = flightTime - Time::FixedDeltaTime() * (1.0f - share);
        ResolveShotHit(Ray{from, glm::length(along) > 1e-6f ? glm::normalize(along) : path.velocity}, hit, Flight(struckAt, hit.point));
        return;
    }
    trail.push_back(to);
    GetTransform().SetPosition(to);
    // Tested after the cast, so a hit in the last step still counts.
    if (flightTime >= longestFlight) {
        Land();
        ResolveShotMiss();
    }
}

BulletFlight FlyingBullet::Flight(float struckAt, const glm::vec3& point) const {
    // Finer than the physics steps, so the curve of its fall reads as a curve.
    constexpr int kSamples = 48;
    BulletFlight flight;
    flight.points.reserve(kSamples + 1);
    for (int i = 0; i < kSamples; ++i) {
        const float t = struckAt * float(i) / float(kSamples);
        flight.points.push_back({t, path.PositionAt(t)});
    }
    // The end is the given point itself, because the cast followed a straight segment and its hit
    // can lie slightly off the curve.
    flight.points.push_back({struckAt, point});
    return flight;
}

void FlyingBullet::Land() {
    landed = true;
    Destroy(&GetSceneObject());
}

}  // namespace cw
