/*
 * Lets a menu event hide the object this component sits on, through the handler HideThis.
 */
#include "game/menus/HideGameobject.h"

#include "engine/core/SceneObject.h"

namespace cw {

void HideGameobject::Register(TypeBuilder<HideGameobject>& t) { t.Handler("HideThis", &HideGameobject::HideThis); }
CW_REGISTER_TYPE(HideGameobject)

void HideGameobject::HideThis() { GetSceneObject().SetShown(false); }

}  // namespace cw
