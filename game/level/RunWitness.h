// The keeper of the level run's account (the run's record, which stands above the level and the
// rifle), as the rifle and the progress tracker see it: they tell it each shot and a citizen's
// death as they happen, without knowing who keeps the account.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace cw {

// What one shot of the rifle did.
struct ShotResult {
    bool hit = false;         // it struck a person's hit zone
    bool head = false;        // ... the head zone
    bool killedThug = false;  // ... and that thug died of it
    float range = 0.0f;       // metres from the muzzle's ray to what it struck (0 for a miss)
};

class RunWitness {
public:
    // The witness of the current world's loaded scene (the one that came last), or null: a scene
    // without one keeps no account.
    static RunWitness* Current();

    virtual void WitnessShot(const ShotResult& shot) = 0;
    // A citizen has died and the level is about to fail for it.
    virtual void WitnessCitizenDeath(SceneObject* person) = 0;

protected:
    ~RunWitness() = default;
    // `self` is the component that is this witness, in the current world; the account ends when
    // it is destroyed.
    void BecomeCurrent(Component& self);
};

}  // namespace cw
