// A level played through the rail scope: once the player is created at the spawn marker, the
// rail scope takes the rig's place (its eye point and heading), the rig is put away, and the
// scope's rail and tilt limits and the level's wind and distance offsets are set.
// Sits on the rail scope's mount inside a level root; the scope itself is a hidden child.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "game/combat/SniperController.h"

namespace cw {

class RailScopeSetup : public Component {
public:
    static void Register(TypeBuilder<RailScopeSetup>& t);

    Ref<SniperController> railScope;
    float rightLimit = 20.0f;  // metres of rail right of the eye point
    float leftLimit = 20.0f;   // and left of it
    float seeUp = 15.0f;       // degrees above the level line
    float seeDown = 45.0f;     // and below it

    bool HasTakenOver() const { return takenOver; }

    void OnFrame() override;

private:
    void TakeOver(SceneObject& player);
    bool takenOver = false;
};

}  // namespace cw
