#include "engine/ui/Image.h"

namespace cw {

// Designer fields: color ([1, 1, 1, 1]), sprite (""), type (Simple), fillMethod (Horizontal),
// fillOrigin (0), fillClockwise (true), fillAmount (1, kept within 0..1), preserveAspect (false),
// raycastTarget (true).
void Image::Register(TypeBuilder<Image>& t) {
    t.Field<glm::vec4>("color", &Image::color, FieldMode::Designer);
    t.Field("sprite", &Image::sprite, FieldMode::Designer);
    t.Field("type", &Image::type, FieldMode::Designer);
    t.Field("fillMethod", &Image::fillMethod, FieldMode::Designer);
    t.Field("fillOrigin", &Image::fillOrigin, FieldMode::Designer);
    t.Field("fillClockwise", &Image::fillClockwise, FieldMode::Designer);
    t.Field("fillAmount", &Image::fillAmount, FieldMode::Designer);
    t.Field("preserveAspect", &Image::preserveAspect, FieldMode::Designer);
    t.Field<bool>("raycastTarget", &Image::raycastTarget, FieldMode::Designer);
    t.Handler("SetFillAmount", &Image::SetFillAmount);
}
CW_REGISTER_TYPE(Image)

}  // namespace cw
