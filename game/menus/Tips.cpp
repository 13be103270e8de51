/*
 * Looks up the Text on its own object at every showing, so no designer reference is needed; an
 * object without one is left alone.
 */
#include "game/menus/Tips.h"

#include "engine/core/SceneObject.h"

namespace cw {

// Designer fields: tips ([]); run time: text.
void Tips::Register(TypeBuilder<Tips>& t) {
    t.Field("tips", &Tips::tips, FieldMode::Designer);
    t.Field("text", &Tips::text, FieldMode::RunTime);
    t.Handler("ShowTip", &Tips::ShowTip);
}
CW_REGISTER_TYPE(Tips)

void Tips::ShowTip() {
    text.Reset(GetSceneObject().GetComponent<Text>());
    if (Text* shown = text.Get()) shown->text = " ";
}

}  // namespace cw
