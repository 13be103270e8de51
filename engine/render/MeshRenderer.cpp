#include "engine/render/MeshRenderer.h"

namespace cw {

// Designer fields: mesh (Cube), color ([1,1,1,1]), texture ("" = none), castShadows (true),
// receiveShadows (true).
void MeshRenderer::Register(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("color", &MeshRenderer::color);
    t.Field("texture", &MeshRenderer::texture);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("receiveShadows", &MeshRenderer::receiveShadows);
    t.Handler("SetTexture", &MeshRenderer::SetTexture);
}
CW_REGISTER_TYPE(MeshRenderer)

}  // namespace cw
