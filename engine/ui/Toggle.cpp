#include "engine/ui/Toggle.h"

namespace cw {

Toggle::Toggle() { onValueChanged.valueKind = ArgKind::Bool; }

// Designer fields: interactable (true), isOn (true), onValueChanged (no bindings; dynamic
// bindings receive the new state), graphic (none).
void Toggle::Register(TypeBuilder<Toggle>& t) {
    t.Field<bool>("interactable", &Toggle::interactable, FieldMode::Designer);
    t.Field("isOn", &Toggle::isOn, FieldMode::Designer);
    t.Field("onValueChanged", &Toggle::onValueChanged, FieldMode::Designer);
    t.Field("graphic", &Toggle::graphic, FieldMode::Designer);
    t.Handler("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}
CW_REGISTER_TYPE(Toggle)

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    SyncGraphic();
}

bool Toggle::OnPointerClick() {
    if (!IsInteractable()) return false;
    SetIsOnWithoutNotify(!isOn);
    HandlerArg state;
    state.kind = ArgKind::Bool;
    state.b = isOn;
    onValueChanged.Raise(state);
    return true;
}

void Toggle::SyncGraphic() {
    if (Image* g = graphic.Get(); g && g->IsEnabled() != isOn) g->SetEnabled(isOn);
}

}  // namespace cw
