#include "game/menus/ShowEvents.h"

namespace cw {

// Designer fields: onShown (no bindings).
void ShowEvents::Register(TypeBuilder<ShowEvents>& t) { t.Field("onShown", &ShowEvents::onShown, FieldMode::Designer); }
CW_REGISTER_TYPE(ShowEvents)

}  // namespace cw
