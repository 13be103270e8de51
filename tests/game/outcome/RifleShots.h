// Shots of the rifle (its own FireShotRay) at the people of a loaded level: a zone's head from
// above, the body from in front, a miss into the sky, a headshot on every living thug.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/level/DamageManager.h"
#include "game/combat/Hit_Body.h"
#include "game/combat/ShotRay.h"

#include <gtest/gtest.h>

namespace cw::test {

inline Hit_Body* ZoneOf(DamageManager* person, bool head) {
    if (!person) return nullptr;
    for (Hit_Body* z : person->GetSceneObject().FindAllInChildren<Hit_Body>())
        if ((z->Suffix == 0) == head && z->GetSceneObject().GetName() != "UpperArm") return z;
    ADD_FAILURE() << "no " << (head ? "head" : "body") << " zone on " << person->GetSceneObject().GetName();
    return nullptr;
}

inline void ShootAt(DamageManager* person, bool head) {
    Hit_Body* zone = ZoneOf(person, head);
    if (!zone) return;
    const glm::vec3 at = zone->GetTransform().GetPosition();
    const glm::vec3 from = head ? glm::vec3(0, 1, 0) : person->GetTransform().Forward();
    FireShotRay(Ray{at + from * 1.5f, -from});
}

// A wounding shot, not a killing one: on a leg, from in front.
inline void ShootAtLeg(DamageManager* person) {
    if (!person) return;
    for (Hit_Body* z : person->GetSceneObject().FindAllInChildren<Hit_Body>())
        if (z->GetSceneObject().GetName() == "Leg") {
            const glm::vec3 at = z->GetTransform().GetPosition();
            const glm::vec3 from = person->GetTransform().Forward();
            FireShotRay(Ray{at + from * 1.5f, -from});
            return;
        }
    ADD_FAILURE() << "no leg zone on " << person->GetSceneObject().GetName();
}

inline void Miss() { FireShotRay(Ray{glm::vec3(0, 400, 0), glm::vec3(0, 1, 0)}); }

inline void KillEveryThug(World& world) {
    for (DamageManager* p : world.FindAll<DamageManager>())
        if (p->IsThug() && !p->isDead) ShootAt(p, true);
}

// The first level ("Level N" root of the loaded story scene) with a child named `person`.
inline int LevelWith(World& world, const std::string& person) {
    for (int level = 1; level <= 30; ++level) {
        const SceneObject* root = world.Find("Level " + std::to_string(level));
        if (!root) break;
        for (const auto& child : root->GetChildren())
            if (child->GetName() == person) return level;
    }
    ADD_FAILURE() << "no level has a " << person;
    return 0;
}

}  // namespace cw::test
