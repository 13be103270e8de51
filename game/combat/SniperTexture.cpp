/*
 * Puts each skin's textures on its renderers, pairing the two lists by index, when Space is
 * pressed or the ChangeTexture handler is called.
 */
#include "game/combat/SniperTexture.h"

#include "engine/input/Input.h"
#include "engine/core/Log.h"

namespace cw {

// Designer fields: attributes (the skins, each its renderers and one texture per renderer).
void SniperTexture::Register(TypeBuilder<SniperTexture>& t) {
    t.Field("attributes", &SniperTexture::attributes, FieldMode::Designer);
    t.Handler("ChangeTexture", &SniperTexture::ChangeTexture);
    t.Handler("ChangeMats", &SniperTexture::ChangeMats);
}
CW_REGISTER_TYPE(SniperTexture)

void SniperTexture::OnFrame() {
    if (Input::KeyPressed(KeyCode::Space)) ChangeTexture();
}

void SniperTexture::ChangeTexture() {
    // All skins are applied in one pass, so a renderer listed in two of them ends up with the
    // later skin's texture.
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const GunSkin& skin = attributes[i];
        for (std::size_t j = 0; j < skin.mesh.size(); ++j) {
            MeshRenderer* renderer = skin.mesh[j].Get();
            if (!renderer) continue;
            // With three renderers and two textures, index 2 is logged and left as it was; surplus
            // textures are ignored.
            if (j >= skin.mat.size()) {
                Log::Warning("SniperTexture: skin " + std::to_string(i) + " has no texture for renderer " + std::to_string(j));
                continue;
            }
            renderer->SetTexture(skin.mat[j]);
        }
    }
}

}  // namespace cw
