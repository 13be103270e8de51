#include "engine/ui/Text.h"

namespace cw {

Text::Text() {
    // Labels sit on buttons; catching the pointer would only hide the button's own graphic.
    catchesPointer = false;
    color = glm::vec4(0.196f, 0.196f, 0.196f, 1.0f);
}

// Designer fields: text (""), font ("DejaVuSans"), fontSize (14), fontStyle (Normal),
// alignment (TopLeft), wrap (true), color ([0.196, 0.196, 0.196, 1]), catchesPointer (false).
void Text::Register(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text, FieldMode::Designer);
    t.Field("font", &Text::font, FieldMode::Designer);
    t.Field("fontSize", &Text::fontSize, FieldMode::Designer);
    t.Field("fontStyle", &Text::fontStyle, FieldMode::Designer);
    t.Field("alignment", &Text::alignment, FieldMode::Designer);
    t.Field("wrap", &Text::wrap, FieldMode::Designer);
    t.Field<glm::vec4>("color", &Text::color, FieldMode::Designer);
    t.Field<bool>("catchesPointer", &Text::catchesPointer, FieldMode::Designer);
}
CW_REGISTER_TYPE(Text)

}  // namespace cw
