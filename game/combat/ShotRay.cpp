#include "game/combat/ShotRay.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "game/level/DamageManager.h"
#include "game/combat/BulletFlight.h"
#include "game/combat/Hit_Body.h"
#include "game/combat/KillCam.h"
#include "game/level/HarmScope.h"
#include "game/level/LevelProgress.h"
#include "game/level/RunWitness.h"

namespace cw {

void FireShotRay(const Ray& ray) {
    RayHitInfo hit;
    if (Physics::CastRay(ray, hit, Physics::Infinity, Physics::AllLayers)) ResolveShotHit(ray, hit);
    else ResolveShotMiss();
}

void ResolveShotMiss() {
    if (RunWitness* witness = RunWitness::Current()) witness->WitnessShot({});
}

void ResolveShotHit(const Ray& ray, const RayHitInfo& hit, const BulletFlight& flight) {
    Hit_Body* zone = hit.transform ? hit.transform->GetSceneObject().GetComponent<Hit_Body>() : nullptr;
    if (!zone) return ResolveShotMiss();
    // A ray struck at once flew straight from its origin; a flying bullet brings its own flight,
    // and its range runs from the muzzle, not from the start of its last step.
    const bool straight = flight.IsEmpty();
    const BulletFlight flown = straight ? BulletFlight::Straight(ray.origin, hit.point) : flight;
    const float range = straight ? hit.distance : glm::distance(flown.points.front().position, hit.point);
    const Ref<DamageManager> person = zone->damageManage;
    const bool wasAlive = person && !person->isDead;
    {
        // A citizen dying of this hit died of the player's shot on this zone.
        const HarmScope harm({Harm::Kind::PlayerShot, zone->Suffix});
        KillCam::NoteShot(flown, hit);
        zone->OnHit(hit);
    }
    // A zone without a person is a surface, not a hit.
    ShotResult result;
    if (DamageManager* struck = person.Get()) {
        result.hit = true;
        result.range = range;
        result.head = zone->Suffix == 0;
        result.killedThug = struck->IsThug() && wasAlive && struck->isDead;
        // This shot killed the last thug: the kill cam may follow its bullet.
        const LevelProgress* progress = LevelProgress::instance.Get();
        if (result.killedThug && progress && progress->currentEnemies.empty())
            KillCam::NoteLastThugDown(&struck->GetSceneObject());
    }
    if (RunWitness* witness = RunWitness::Current()) witness->WitnessShot(result);
}

}  // namespace cw
