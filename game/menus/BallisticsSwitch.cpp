/*
 * Shows the stored ballistics mode and steps it on a press. NextBallistics changes the setting
 * first and then runs Init, which reads the mode afresh, so the label follows what is stored and
 * the component keeps no copy.
 */
#include "game/menus/BallisticsSwitch.h"

#include "game/profile/BallisticsSetting.h"

namespace cw {

// Designer fields: valueText, source (optional).
void BallisticsSwitch::Register(TypeBuilder<BallisticsSwitch>& t) {
    t.Field("valueText", &BallisticsSwitch::valueText, FieldMode::Designer);
    t.Field("source", &BallisticsSwitch::source, FieldMode::Designer);
    t.Handler("Init", &BallisticsSwitch::Init);
    t.Handler("NextBallistics", &BallisticsSwitch::NextBallistics);
}
CW_REGISTER_TYPE(BallisticsSwitch)

void BallisticsSwitch::Init() {
    if (Text* shown = valueText.Get()) shown->text = BallisticsSetting::LabelOf(BallisticsSetting::GetMode());
}

void BallisticsSwitch::NextBallistics() {
    if (AudioSource* click = source.Get()) click->Play();
    BallisticsSetting::Next();
    Init();
}

}  // namespace cw
