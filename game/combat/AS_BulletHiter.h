// The impact side of every hit zone: what a bullet striking this collider shows and sounds like.
// Hit zones derive from it and add what the hit does to their target.
#pragma once

#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/physics/RayHitInfo.h"
#include "engine/scene/Prefab.h"

#include <vector>

namespace cw {

class AS_BulletHiter : public Component {
public:
    static void Register(TypeBuilder<AS_BulletHiter>& t);

    bool ParticleSticky = true;
    Prefab ParticleHit;   // template of the effect at the hit point (optional)
    Prefab ParticleFlow;  // template of the effect at the zone's position (optional)
    float ParticleLifeTime = 5.0f;
    float ParticleParticleFlowLifeTime = 5.0f;
    int Suffix = 0;  // body part number; 0 is the head
    std::vector<ClipRef> Sounds;

    // Called by the rifle's shot with the full ray-cast hit record.
    virtual void OnHit(const RayHitInfo& hit);
};

}  // namespace cw
