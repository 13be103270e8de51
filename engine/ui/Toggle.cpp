#include "engine/ui/Toggle.h"

namespace cw {

Toggle::Toggle() { onChange.valueKind = ArgKind::Bool; }

// Designer fields: interactable (true), on (true), onChange (no bindings; dynamic
// bindings receive the new state), graphic (none).
void Toggle::Register(TypeBuilder<Toggle>& t) {
    t.Field<bool>("interactable", &Toggle::interactable, FieldMode::Designer);
    t.Field("on", &Toggle::on, FieldMode::Designer);
    t.Field("onChange", &Toggle::onChange, FieldMode::Designer);
    t.Field("graphic", &Toggle::graphic, FieldMode::Designer);
    t.Handler("SetOnQuietly", &Toggle::SetOnQuietly);
}
CW_REGISTER_TYPE(Toggle)

void Toggle::SetOnQuietly(bool value) {
    on = value;
    SyncGraphic();
}

bool Toggle::OnPointerClick() {
    if (!IsInteractable()) return false;
    SetOnQuietly(!on);
    HandlerArg state;
    state.kind = ArgKind::Bool;
    state.b = on;
    onChange.Raise(state);
    return true;
}

void Toggle::SyncGraphic() {
    if (Image* g = graphic.Get(); g && g->IsEnabled() != on) g->SetEnabled(on);
}

}  // namespace cw
