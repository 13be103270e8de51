// The shot-and-reload rhythm both scopes share (the walking rig and the rail scope): the trigger
// locks, the scope recoils, one ray leaves the camera and is resolved at once (or, with the
// "Marksman" ballistics, a bullet leaves along it and flies), the shot sounds,
// and after a short wait the reload plays out before the trigger is free again. What differs
// between the scopes is where on the screen the ray leaves.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Coroutine.h"
#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>

namespace cw {

class Camera;
class Transform;

// The firing component's own pieces, read as the cycle runs (a reload source taken away during
// the reload ends the wait). The component owns the routine, so these outlive it.
struct ShotGear {
    bool& canShoot;
    Ref<Animator>& scopeAnim;
    Ref<AudioSource>& source;
    const ClipRef& shootClip;
    const ClipRef& reloadClip;
    const Transform& owner;  // the shot sounds where this stands
};

// Game seconds between the shot and the reload sound.
inline constexpr float kShotReloadWait = 0.15f;

// One shot through `viewportPoint` of `camera` ((0.5, 0.5) is the centre of the screen); without
// a camera nothing is cast but the rhythm still runs.
Coroutine RunShotCycle(ShotGear gear, Camera* camera, glm::vec2 viewportPoint);

}  // namespace cw
