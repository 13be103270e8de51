// The play screen's look-sensitivity control, as the level controller knows it: the controller
// asks it to load the stored sensitivity and hand it to the new rig. The settings' slider
// (SenstivitySettings) is one; it belongs to the menus' code, which stands on the level's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace cw {

class SensitivityControl : public Component {
public:
    static void Register(TypeBuilder<SensitivityControl>& t);

    // Loads the stored sensitivity and applies it to the rig, when there is one.
    virtual void Init() = 0;
};

}  // namespace cw
