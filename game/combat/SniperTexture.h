// Re-applies the gun's skin textures on a key press (Space on a hardware keyboard): renderer j of
// each skin takes texture j of that skin.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "game/combat/GunSkin.h"

#include <vector>

namespace cw {

class SniperTexture : public Component {
public:
    static void Register(TypeBuilder<SniperTexture>& t);

    std::vector<GunSkin> attributes;

    void ChangeTexture();
    void ChangeMats(int) {}  // kept for the buttons bound to it; does nothing

    void OnFrame() override;
};

}  // namespace cw
