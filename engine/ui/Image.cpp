#include "engine/ui/Image.h"

namespace cw {

// Designer fields: color ([1, 1, 1, 1]), sprite (""), type (Simple), fillShape (Horizontal),
// fillStart (0), clockwise (true), fill (1, kept within 0..1), keepAspect (false),
// catchesPointer (true).
void Image::Register(TypeBuilder<Image>& t) {
    t.Field<glm::vec4>("color", &Image::color, FieldMode::Designer);
    t.Field("sprite", &Image::sprite, FieldMode::Designer);
    t.Field("type", &Image::type, FieldMode::Designer);
    t.Field("fillShape", &Image::fillShape, FieldMode::Designer);
    t.Field("fillStart", &Image::fillStart, FieldMode::Designer);
    t.Field("clockwise", &Image::clockwise, FieldMode::Designer);
    t.Field("fill", &Image::fill, FieldMode::Designer);
    t.Field("keepAspect", &Image::keepAspect, FieldMode::Designer);
    t.Field<bool>("catchesPointer", &Image::catchesPointer, FieldMode::Designer);
    t.Handler("SetFillAmount", &Image::SetFillAmount);
}
CW_REGISTER_TYPE(Image)

}  // namespace cw
