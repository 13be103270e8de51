/*
 * Copies the configured font name onto its object's text component at each enabling, and does
 * nothing if there is none.
 */
#include "game/menus/FontFix.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace cw {

// Designer fields: theFont ("DejaVuSans").
void FontFix::Register(TypeBuilder<FontFix>& t) { t.Field("theFont", &FontFix::theFont, FieldMode::Designer); }
CW_REGISTER_TYPE(FontFix)

void FontFix::OnEnabled() {
    if (Text* text = GetSceneObject().GetComponent<Text>()) text->font = theFont;
}

}  // namespace cw
