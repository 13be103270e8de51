// Dresses a gun model in the skin the player has chosen: its renderer takes that skin's material.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"

#include <vector>

namespace cw {

class ApplyGunTexture : public Component {
public:
    static void Register(TypeBuilder<ApplyGunTexture>& t);

    std::vector<Material> mats;  // one per skin number

    void OnEnabled() override;
};

}  // namespace cw
