// A thug in a shoot-out with the police figure: from 1.5 s after it starts it fires every one to
// two seconds, a muzzle flash and a gunshot, and each flash takes a bite out of the figure's health bar.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Slider.h"

namespace cw {

class EnemyShoot : public Component {
public:
    static void Register(TypeBuilder<EnemyShoot>& t);

    Ref<SceneObject> MuzzlePoint;  // where the flash appears
    Prefab ShootFX;                // the muzzle flash (optional)
    ClipRef SoundShoot;            // the gunshot (optional)
    Ref<AudioSource> Audio;        // plays the gunshot (optional)
    bool isPolice = false;         // only a thug in the shoot-out fires at all
    Ref<Slider> opponent;          // the police figure's health bar (optional)
    float damageToPolice = 0.2f;   // off the bar per shot

    // One shot; repeated by the component itself.
    void Shoot();

    void OnFirstFrame() override;
};

}  // namespace cw
