/*
 * Moves the sensitivity between the profile, the slider, its label and the player rig. Init goes
 * from the profile to the slider, and Test from the slider to the profile; both then refresh the
 * label and call LoadSetting. LoadSetting takes its value from the profile, so a new value must be
 * stored before it is called.
 */
#include "game/menus/SenstivitySettings.h"

#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "game/profile/PlayerPrefsManager.h"

#include <cstdio>

namespace cw {

// Designer fields: slider, source, valueText; run time: sen.
void SenstivitySettings::Register(TypeBuilder<SenstivitySettings>& t) {
    t.Base<SensitivityControl>();
    t.Field("slider", &SenstivitySettings::slider, FieldMode::Designer);
    t.Field("source", &SenstivitySettings::source, FieldMode::Designer);
    t.Field("valueText", &SenstivitySettings::valueText, FieldMode::Designer);
    t.Field("sen", &SenstivitySettings::sen, FieldMode::RunTime);
    t.Handler("Init", &SenstivitySettings::Init);
    t.Handler("LoadSetting", &SenstivitySettings::LoadSetting);
    t.Handler("Test", &SenstivitySettings::Test);
}
CW_REGISTER_TYPE(SenstivitySettings)

void SenstivitySettings::Init() {
    sen = PlayerPrefsManager::GetSensitivity();
    if (Slider* s = slider.Get()) s->SetValue(sen);
    ShowValue();
    LoadSetting();
}

std::string SenstivitySettings::ValueLabel(float sensitivity) {
    char text[32];
    // Rounds to two decimals: 0.4 gives "0.40" and 0.456 gives "0.46".
    std::snprintf(text, sizeof text, "%.2f", double(sensitivity));
    return text;
}

// What the slider holds (it keeps a stored value beyond its range at its end).
void SenstivitySettings::ShowValue() {
    Text* label = valueText.Get();
    if (!label) return;
    const Slider* s = slider.Get();
    // Without a slider the label falls back to sen, the value loaded by the last Init.
    label->text = ValueLabel(s ? s->GetValue() : sen);
}

void SenstivitySettings::LoadSetting() {
    const TypeInfo* rig = Registry::Get().Find(rigType.Value());
    if (!rig) return;  // a build without the rig: nothing to pass it to
    const std::vector<Component*> rigs = World::Current().FindComponentsOfType(*rig);
    if (rigs.empty()) return;  // the menu scene
    // The setter must be registered under this name and take one float; otherwise the rig is left
    // as it is and a warning is logged.
    const HandlerInfo* setter = rig->FindHandler(kRigSetter, ArgKind::Float);
    if (!setter) {
        Log::Warning("SenstivitySettings: " + rigType.Value() + " has no " + kRigSetter + "(float)");
        return;
    }
    HandlerArg value;
    value.kind = ArgKind::Float;
    // Read from the profile, not from sen, because Test stores a new value without changing sen.
    value.f = PlayerPrefsManager::GetSensitivity();
    // The empty case has returned above, so front() is valid; only the first rig found receives
    // the value.
    setter->call(*rigs.front(), value);
}

void SenstivitySettings::Test() {
    if (AudioSource* click = source.Get()) click->Play();
    if (Slider* s = slider.Get()) PlayerPrefsManager::SetSensitivity(s->GetValue());
    ShowValue();
    LoadSetting();
}

}  // namespace cw
