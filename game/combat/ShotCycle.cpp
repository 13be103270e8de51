#include "game/combat/ShotCycle.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/combat/FlyingBullet.h"
#include "game/combat/ShotRay.h"
#include "game/profile/BallisticsSetting.h"

namespace cw {

Coroutine RunShotCycle(ShotGear gear, Camera* camera, glm::vec2 viewportPoint) {
    gear.canShoot = false;
    if (Animator* anim = gear.scopeAnim.Get()) anim->Trigger("Shoot");
    // Arcade resolves the hit in the frame of the press, before any wait; Marksman's bullet
    // leaves now and lands when its flight reaches something.
    if (camera) {
        const Ray ray = camera->RayThroughViewport(glm::vec3(viewportPoint, 0.0f));
        if (BallisticsSetting::IsMarksman()) FlyingBullet::Fire(ray);
        else FireShotRay(ray);
    }
    if (gear.shootClip) AudioSource::PlayAt(gear.shootClip, gear.owner.GetPosition());
    co_await WaitGameSeconds{kShotReloadWait};
    if (AudioSource* reload = gear.source.Get()) {
        reload->clip = gear.reloadClip;
        reload->Play();
        while (gear.source && gear.source->IsPlaying()) co_await NextFrame{};
    }
    gear.canShoot = true;
}

}  // namespace cw
