#include "game/combat/ApplyGunTexture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

// Designer fields: mats (one material per skin number).
void ApplyGunTexture::Register(TypeBuilder<ApplyGunTexture>& t) { t.Field("mats", &ApplyGunTexture::mats, FieldMode::Designer); }
CW_REGISTER_TYPE(ApplyGunTexture)

void ApplyGunTexture::OnEnabled() {
    // The engine has one kind of mesh renderer; a model drawn by its parts takes it from the
    // first part below.
    MeshRenderer* renderer = GetSceneObject().GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetSceneObject().FindInChildren<MeshRenderer>(true);
    const int skin = PlayerPrefsManager::GetCurrentlySelectedSkinPref();
    if (!renderer || skin < 0 || skin >= int(mats.size())) {
        Log::Error("ApplyGunTexture on \"" + GetSceneObject().GetName() + "\": " +
                   (renderer ? "no material for skin " + std::to_string(skin) : std::string("no mesh renderer")));
        return;
    }
    mats[std::size_t(skin)].ApplyTo(*renderer);
}

}  // namespace cw
