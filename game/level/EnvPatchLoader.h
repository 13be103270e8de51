// Shows or hides a set of scenery pieces from scene controls (no component calls it).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/RegistryFwd.h"

#include <vector>

namespace cw {

class EnvPatchLoader : public Component {
public:
    static void Register(TypeBuilder<EnvPatchLoader>& t);

    std::vector<Ref<SceneObject>> patches;

    void HideAllPatches();
    // Shows patches[index]; the others keep their state.
    void LoadPatch(int index);
};

}  // namespace cw
