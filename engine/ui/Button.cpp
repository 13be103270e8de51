#include "engine/ui/Button.h"

#include "engine/ui/UiSystem.h"

namespace cw {

// Designer fields: interactable (true), onClick (no bindings), cancel (false), primary (false).
void Button::Register(TypeBuilder<Button>& t) {
    t.Field<bool>("interactable", &Button::interactable);
    t.Field("cancel", &Button::cancel);
    t.Field("primary", &Button::primary);
    t.Field("onClick", &Button::onClick);
    t.Handler("Press", &Button::Press);
}
CW_REGISTER_TYPE(Button)

void Button::Press() { OnPointerClick(); }

bool Button::OnPointerClick() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

}  // namespace cw

namespace cw {

void Button::OnEnabled() {
    if (primary) UiSystem::RequestFocus(this);
}

}  // namespace cw
