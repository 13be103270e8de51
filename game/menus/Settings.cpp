/*
 * Keeps the settings widgets, the profile and the running game in step. Initialization copies the
 * profile into the toggles and sliders and then runs the same OnValueChange handlers that a
 * player's change runs. Those handlers read the widget, store its value and update what the panel
 * shows, so a widget must hold the stored value before its handler is called.
 */
#include "game/menus/Settings.h"

#include "engine/platform/QualitySettings.h"
#include "game/menus/MenuSupport.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

namespace {

// A missing toggle counts as off.
bool IsOn(const Ref<Toggle>& toggle) { return toggle && toggle->on; }

// Switches the scene object that carries the source, not the source alone, so whatever else sits
// on that object goes with it.
void ShowSource(const Ref<AudioSource>& source, bool shown) {
    if (AudioSource* s = source.Get()) s->GetSceneObject().SetShown(shown);
}

}  // namespace

// Designer fields: AmbientSound, soundOn, soundOff, AmbientMusic, musicOn, musicOff,
// qualitySlider, qualityText, resolutionSlider, resolutionText, buttonAudioSource,
// bgMusicAudioSource.
void Settings::Register(TypeBuilder<Settings>& t) {
    t.Field("AmbientSound", &Settings::AmbientSound, FieldMode::Designer);
    t.Field("soundOn", &Settings::soundOn, FieldMode::Designer);
    t.Field("soundOff", &Settings::soundOff, FieldMode::Designer);
    t.Field("AmbientMusic", &Settings::AmbientMusic, FieldMode::Designer);
    t.Field("musicOn", &Settings::musicOn, FieldMode::Designer);
    t.Field("musicOff", &Settings::musicOff, FieldMode::Designer);
    t.Field("qualitySlider", &Settings::qualitySlider, FieldMode::Designer);
    t.Field("qualityText", &Settings::qualityText, FieldMode::Designer);
    t.Field("resolutionSlider", &Settings::resolutionSlider, FieldMode::Designer);
    t.Field("resolutionText", &Settings::resolutionText, FieldMode::Designer);
    t.Field("buttonAudioSource", &Settings::buttonAudioSource, FieldMode::Designer);
    t.Field("bgMusicAudioSource", &Settings::bgMusicAudioSource, FieldMode::Designer);
    t.Handler("Initialization", &Settings::Initialization);
    t.Handler("OnValueChangeSound", &Settings::OnValueChangeSound);
    t.Handler("OnValueChangeMusic", &Settings::OnValueChangeMusic);
    t.Handler("OnValueChangeQuality", &Settings::OnValueChangeQuality);
    t.Handler("OnValueChangeResolution", &Settings::OnValueChangeResolution);
    t.Handler("TurnSound", &Settings::TurnSound);
    t.Handler("TurnMusic", &Settings::TurnMusic);
}
CW_REGISTER_TYPE(Settings)

const char* Settings::QualityLabel(int value) {
    switch (value) {
        case 0: return "Low";
        case 1: return "Medium";
        case 2: return "High";
        // A null result tells the caller to leave the label's present text alone.
        default: return nullptr;
    }
}

// Steps count from 1, unlike the quality levels, which count from 0; a step of 0 therefore has no
// label.
const char* Settings::ResolutionLabel(int value) {
    switch (value) {
        case 1: return "480p";
        case 2: return "720p";
        case 3: return "1080p";
        default: return nullptr;
    }
}

void Settings::Click() { menus::PlayClick(buttonAudioSource); }

void Settings::Initialization() {
    // The toggle is loaded first because OnValueChangeSound writes the toggle's state back to the
    // profile; in the other order the stored choice would be overwritten by whatever the panel
    // last held. The music pair follows the same rule.
    if (Toggle* sound = AmbientSound.Get()) sound->on = PlayerPrefsManager::GetAmbientSound() == PlayerPrefsManager::kYes;
    OnValueChangeSound();
    if (Toggle* music = AmbientMusic.Get()) music->on = PlayerPrefsManager::GetAmbientMusic() == PlayerPrefsManager::kYes;
    OnValueChangeMusic();
    // Both sliders take their stored values before either handler runs, as each handler stores
    // what its slider holds.
    if (Slider* quality = qualitySlider.Get()) quality->SetValue(float(PlayerPrefsManager::GetQuality()));
    if (Slider* resolution = resolutionSlider.Get()) resolution->SetValue(float(PlayerPrefsManager::GetResolution()));
    OnValueChangeQuality();
    OnValueChangeResolution();
    TurnSound();
    TurnMusic();
}

void Settings::OnValueChangeSound() {
    Click();
    const bool on = IsOn(AmbientSound);
    // Exactly one of the two indicator objects is shown after each change, the on one or the off
    // one, matching the value stored here.
    PlayerPrefsManager::SetAmbientSound(on ? PlayerPrefsManager::kYes : 0);
    SetShown(soundOn, on);
    SetShown(soundOff, !on);
    TurnSound();
}

void Settings::OnValueChangeMusic() {
    Click();
    const bool on = IsOn(AmbientMusic);
    PlayerPrefsManager::SetAmbientMusic(on ? PlayerPrefsManager::kYes : 0);
    SetShown(musicOn, on);
    SetShown(musicOff, !on);
    TurnMusic();
}

void Settings::OnValueChangeQuality() {
    Click();
    // Without a slider there is no value to read, so the stored quality stays untouched. With one,
    // 1.9 becomes 1, which is stored, applied and labelled "Medium".
    if (!qualitySlider) return;
    const int index = int(qualitySlider->GetValue());  // truncated toward zero
    PlayerPrefsManager::SetQuality(index);
    QualitySettings::SetQuality(index, false);
    if (const char* label = QualityLabel(index)) menus::SetText(qualityText, label);
}

void Settings::OnValueChangeResolution() {
    Click();
    if (!resolutionSlider) return;
    // Truncated like the quality: 2.7 becomes 2, stored as 2 and labelled "720p".
    const int step = int(resolutionSlider->GetValue());
    PlayerPrefsManager::SetResolution(step);
    if (const char* label = ResolutionLabel(step)) menus::SetText(resolutionText, label);
}

// Sound effects are switched through the object of the button click source, and music through that
// of the background music source below.
void Settings::TurnSound() { ShowSource(buttonAudioSource, IsOn(AmbientSound)); }

void Settings::TurnMusic() { ShowSource(bgMusicAudioSource, IsOn(AmbientMusic)); }

}  // namespace cw
