/*
 * Keeps the toggle, its two pictures and the stored kill cam setting in step. Init copies the
 * setting to the switch at each enabling; OnValueChangeKillCam copies the switch back to the
 * setting.
 */
#include "game/menus/KillCamSwitch.h"

#include "engine/core/Shown.h"
#include "game/profile/KillCamSetting.h"

namespace cw {

// Designer fields: toggle, killCamOn, killCamOff, source (all optional but the toggle).
void KillCamSwitch::Register(TypeBuilder<KillCamSwitch>& t) {
    t.Field("toggle", &KillCamSwitch::toggle, FieldMode::Designer);
    t.Field("killCamOn", &KillCamSwitch::killCamOn, FieldMode::Designer);
    t.Field("killCamOff", &KillCamSwitch::killCamOff, FieldMode::Designer);
    t.Field("source", &KillCamSwitch::source, FieldMode::Designer);
    t.Handler("Init", &KillCamSwitch::Init);
    t.Handler("OnValueChangeKillCam", &KillCamSwitch::OnValueChangeKillCam);
}
CW_REGISTER_TYPE(KillCamSwitch)

void KillCamSwitch::Init() {
    const bool on = KillCamSetting::IsOn();
    // Set quietly so that opening the panel does not count as a flip, with its click and store.
    if (Toggle* t = toggle.Get()) t->SetOnQuietly(on);
    ShowPicture(on);
}

void KillCamSwitch::OnValueChangeKillCam() {
    if (AudioSource* click = source.Get()) click->Play();
    Toggle* t = toggle.Get();
    // Without a toggle there is no state to store, so setting and pictures stay as they were.
    if (!t) {
        Warn("no toggle to read the kill cam setting from");
        return;
    }
    KillCamSetting::SetOn(t->on);
    ShowPicture(t->on);
}

void KillCamSwitch::ShowPicture(bool on) {
    SetShown(killCamOn, on);
    SetShown(killCamOff, !on);
}

}  // namespace cw
