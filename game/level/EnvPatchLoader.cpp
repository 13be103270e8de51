#include "game/level/EnvPatchLoader.h"

#include "engine/core/Registry.h"

#include "engine/core/Log.h"

namespace cw {

// Designer fields: patches (empty).
void EnvPatchLoader::Register(TypeBuilder<EnvPatchLoader>& t) {
    t.Field("patches", &EnvPatchLoader::patches, FieldMode::Designer);
    t.Handler("HideAllPatches", &EnvPatchLoader::HideAllPatches);
    t.Handler("LoadPatch", &EnvPatchLoader::LoadPatch);
}
CW_REGISTER_TYPE(EnvPatchLoader)

void EnvPatchLoader::HideAllPatches() {
    for (const auto& patch : patches)
        if (patch) patch->SetShown(false);
}

void EnvPatchLoader::LoadPatch(int index) {
    // A control bound to a patch that is not in the list is a scene mistake, not a reason to stop.
    if (index < 0 || index >= static_cast<int>(patches.size()) || !patches[static_cast<std::size_t>(index)]) {
        Warn("no patch " + std::to_string(index) + " among " +
                     std::to_string(patches.size()));
        return;
    }
    patches[static_cast<std::size_t>(index)]->SetShown(true);
}

}  // namespace cw
