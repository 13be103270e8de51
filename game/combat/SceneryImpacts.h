// What a bullet leaves where it strikes the scenery (a wall, a car, the ground: any collider that
// is not a person's hit zone): a puff of the surface's own dust, a dark mark that stays a while,
// and the thud of the strike. One in each story scene; the rifle's shot, and anything else that
// carries a bullet to a surface, hands the hit to the current one.
#pragma once

#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldSlot.h"
#include "engine/physics/RayHitInfo.h"
#include "engine/scene/Prefab.h"

#include <deque>
#include <vector>

#include <glm/vec3.hpp>

namespace cw {

class SceneryImpacts : public Component {
public:
    static void Register(TypeBuilder<SceneryImpacts>& t);

    // The one of the story scene that is loaded: the one created last.
    static inline WorldSlot<Ref<SceneryImpacts>> instance;

    // --- designer fields -----------------------------------------------------------------------
    Prefab puff;                  // the effect made at the hit point (an ImpactEffect)
    float markLifetime = 20.0f;   // seconds the mark stays on the surface
    int maxMarks = 40;            // at most this many at once; a new one takes the oldest's place
    float puffGrowth = 40.0f;     // metres away from which the puff grows with the distance (to 3x),
                                  // so a far strike still shows in the scope
    std::vector<ClipRef> sounds;  // one picked at random per strike, played where it struck

    // A bullet that left `from` struck the scenery at `hit`: the current scene's impacts show it
    // (a scene without one shows nothing). Returns the effect's object, or null.
    static SceneObject* Strike(const RayHitInfo& hit, const glm::vec3& from);

    // Marks still on the surfaces, oldest first (the effects' objects).
    std::size_t GetMarkCount();

    void OnCreated() override;

private:
    SceneObject* Leave(const RayHitInfo& hit, const glm::vec3& from);

    std::deque<Ref<SceneObject>> marks;
};

}  // namespace cw
