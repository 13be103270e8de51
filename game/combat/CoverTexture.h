// Random looks for scenery: each time it is shown, its renderer takes one material of the list at
// random, so repeated props do not all look alike.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace cw {

class CoverTexture : public Component {
public:
    static void Register(TypeBuilder<CoverTexture>& t);

    std::vector<Material> mats;  // the candidates; at least one
    Ref<MeshRenderer> renderer;
    int index = 0;  // the material drawn last

    void OnEnabled() override;
};

}  // namespace cw
