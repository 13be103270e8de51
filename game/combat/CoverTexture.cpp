#include "game/combat/CoverTexture.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"

namespace cw {

// Designer fields: mats (the candidates), renderer (the one that receives a material). Run time:
// index, the material drawn last.
void CoverTexture::Register(TypeBuilder<CoverTexture>& t) {
    t.Field("mats", &CoverTexture::mats, FieldMode::Designer);
    t.Field("renderer", &CoverTexture::renderer, FieldMode::Designer);
    t.Field("index", &CoverTexture::index, FieldMode::RunTime);
}
CW_REGISTER_TYPE(CoverTexture)

void CoverTexture::OnEnabled() {
    if (mats.empty() || !renderer) {
        Log::Error("CoverTexture on \"" + GetSceneObject().GetName() + "\": " +
                   (mats.empty() ? "no materials to choose from" : "no renderer to dress"));
        return;
    }
    index = Random::Range(0, int(mats.size()));
    mats[std::size_t(index)].ApplyTo(*renderer);
}

}  // namespace cw
