#include "engine/render/MeshRenderer.h"

namespace cw {

// Designer fields: mesh (Cube), color ([1,1,1,1]), texture ("" = none), castShadows (true),
// receiveShadows (true).
void MeshRenderer::Register(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh, FieldMode::Designer);
    t.Field("color", &MeshRenderer::color, FieldMode::Designer);
    t.Field("texture", &MeshRenderer::texture, FieldMode::Designer);
    t.Field("castShadows", &MeshRenderer::castShadows, FieldMode::Designer);
    t.Field("receiveShadows", &MeshRenderer::receiveShadows, FieldMode::Designer);
    t.Handler("SetTexture", &MeshRenderer::SetTexture);
}
CW_REGISTER_TYPE(MeshRenderer)

}  // namespace cw
