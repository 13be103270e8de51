#include "engine/ui/Image.h"

namespace cw {

// Designer fields: color ([1, 1, 1, 1]), sprite (""), type (Simple), fillMethod (Horizontal),
// fillOrigin (0), fillClockwise (true), fillAmount (1, kept within 0..1), preserveAspect (false),
// raycastTarget (true).
void Image::Register(TypeBuilder<Image>& t) {
    t.Field<glm::vec4>("color", &Image::color);
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field<bool>("raycastTarget", &Image::raycastTarget);
    t.Handler("SetFillAmount", &Image::SetFillAmount);
}
CW_REGISTER_TYPE(Image)

}  // namespace cw
