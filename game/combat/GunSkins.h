// The skin chooser: shows one gun model of its list and stores that skin as the chosen one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace cw {

class GunSkins : public Component {
public:
    static void Register(TypeBuilder<GunSkins>& t);

    std::vector<Ref<SceneObject>> guns;  // one model per skin number

    // Bound to the skin buttons.
    void ActiveGun(int index);
    // Every showing starts on skin 0 (and stores it).
    void OnEnabled() override;
};

}  // namespace cw
