// What shows the level's wind on the play screen, as the level controller knows it: the
// controller hands it the announced wind when it creates the player. The gun display
// (SelectedGun) is one; it belongs to the rifle's code, which stands on the level's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace cw {

class WindIndicator : public Component {
public:
    static void Register(TypeBuilder<WindIndicator>& t);

    // The announced wind in km/h.
    virtual void SetWind(float value) = 0;
};

}  // namespace cw
