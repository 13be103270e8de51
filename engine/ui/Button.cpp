#include "engine/ui/Button.h"

#include "engine/ui/UiSystem.h"

namespace cw {

// Designer fields: interactable (true), onPress (no bindings), cancel (false), primary (false).
void Button::Register(TypeBuilder<Button>& t) {
    t.Field<bool>("interactable", &Button::interactable, FieldMode::Designer);
    t.Field("cancel", &Button::cancel, FieldMode::Designer);
    t.Field("primary", &Button::primary, FieldMode::Designer);
    t.Field("onPress", &Button::onPress, FieldMode::Designer);
    t.Handler("Press", &Button::Press);
}
CW_REGISTER_TYPE(Button)

void Button::Press() { OnPointerClick(); }

bool Button::OnPointerClick() {
    if (!IsInteractable()) return false;
    onPress.Raise();
    return true;
}

}  // namespace cw

namespace cw {

void Button::OnEnabled() {
    if (primary) UiSystem::RequestFocus(this);
}

}  // namespace cw
