#include "game/level/TouchControls.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace cw {

namespace {
bool UsedOtherThanTouch() {
    return Input::WasUsed(InputKind::Mouse) || Input::WasUsed(InputKind::Keyboard) || Input::WasUsed(InputKind::Pad);
}
}  // namespace

// Designer fields: controls (none), hideAfter (3 s of real time); run time: shown.
void TouchControls::Register(TypeBuilder<TouchControls>& t) {
    t.Field("controls", &TouchControls::controls, FieldMode::Designer);
    t.Field("hideAfter", &TouchControls::hideAfter, FieldMode::Designer);
    t.Field("shown", &TouchControls::shown, FieldMode::ReadOnly);
}
CW_REGISTER_TYPE(TouchControls)

void TouchControls::OnEnabled() {
    const auto last = Input::GetLastKind();
    otherSince = last && *last != InputKind::Touch ? Time::RealTime() : -1.0;
    Show(true);
}

void TouchControls::OnFrame() {
    // Real time: the end screens slow the game's clock almost to a stop.
    if (Input::WasUsed(InputKind::Touch)) {
        otherSince = -1.0;
        Show(true);
        return;
    }
    if (otherSince < 0.0 && UsedOtherThanTouch()) otherSince = Time::RealTime();
    if (otherSince >= 0.0 && Time::RealTime() - otherSince >= double(hideAfter)) Show(false);
}

void TouchControls::Show(bool show) {
    shown = show;
    for (const Ref<SceneObject>& control : controls)
        if (SceneObject* o = control.Get(); o && o->IsActiveFlag() != show) o->SetShown(show);
}

}  // namespace cw
