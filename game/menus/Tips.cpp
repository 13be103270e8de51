/*
 * Fetches the Text component afresh from its own object on each ShowTip, so no widget has to be
 * bound in the scene; an object without one is left alone.
 */
#include "game/menus/Tips.h"

#include "engine/core/SceneObject.h"

namespace cw {

// Designer fields: tips ([]); run time: text.
void Tips::Register(TypeBuilder<Tips>& t) {
    t.Field("tips", &Tips::tips);
    t.Field("text", &Tips::text);
    t.Handler("ShowTip", &Tips::ShowTip);
}
CW_REGISTER_TYPE(Tips)

void Tips::ShowTip() {
    text.Reset(GetSceneObject().GetComponent<Text>());
    if (Text* shown = text.Get()) shown->text = " ";
}

}  // namespace cw
