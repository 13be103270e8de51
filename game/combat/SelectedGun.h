// The gun display of the play screen: shows the scope overlay of the gun the player has chosen
// and, for a windy level, the wind marker that tells which way the wind blows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/level/WindIndicator.h"

#include <vector>

namespace cw {

class SelectedGun : public WindIndicator {
public:
    static void Register(TypeBuilder<SelectedGun>& t);

    std::vector<Ref<SceneObject>> scopes;  // one overlay per gun number
    Ref<SceneObject> wind30;     // marker for a wind of 30
    Ref<SceneObject> windMin30;  // marker for a wind of -30

    // Called by the level controller once, when it creates the player on a windy level.
    void SetWind(float value) override;

    // Shows the chosen gun's overlay; the others stay as the scene left them (hidden).
    void OnEnabled() override;
};

}  // namespace cw
