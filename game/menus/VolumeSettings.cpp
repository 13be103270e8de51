/*
 * Ties three volume sliders and their labels to the stored desktop settings. Each change handler
 * runs the same round: slider to whole percent, percent to DesktopSettings, stored value back to
 * slider and label. Initialization does only the second half, so opening the page changes no
 * setting.
 */
#include "game/menus/VolumeSettings.h"

#include "game/menus/MenuSupport.h"
#include "game/profile/DesktopSettings.h"

#include <cmath>

namespace cw {

namespace {

// Rounds to the nearest whole percent, so 79.6 becomes 80; a slider that is not set reads as 0.
int PercentOf(const Ref<Slider>& slider) { return slider ? int(std::lround(slider->GetValue())) : 0; }

// The slider is set quietly because a reported change would lead back into the OnValueChange
// handlers, which call this function themselves. Slider and label are independent: either may be
// unset.
void Show(const Ref<Slider>& slider, const Ref<Text>& label, int percent) {
    if (Slider* s = slider.Get()) s->SetValueQuietly(float(percent));
    menus::SetText(label, DesktopSettings::VolumeLabel(percent));
}

}  // namespace

// Designer fields: masterSlider, masterText, musicSlider, musicText, effectsSlider, effectsText,
// buttonAudioSource (all optional).
void VolumeSettings::Register(TypeBuilder<VolumeSettings>& t) {
    t.Field("masterSlider", &VolumeSettings::masterSlider, FieldMode::Designer);
    t.Field("masterText", &VolumeSettings::masterText, FieldMode::Designer);
    t.Field("musicSlider", &VolumeSettings::musicSlider, FieldMode::Designer);
    t.Field("musicText", &VolumeSettings::musicText, FieldMode::Designer);
    t.Field("effectsSlider", &VolumeSettings::effectsSlider, FieldMode::Designer);
    t.Field("effectsText", &VolumeSettings::effectsText, FieldMode::Designer);
    t.Field("buttonAudioSource", &VolumeSettings::buttonAudioSource, FieldMode::Designer);
    t.Handler("Initialization", &VolumeSettings::Initialization);
    t.Handler("OnValueChangeMaster", &VolumeSettings::OnValueChangeMaster);
    t.Handler("OnValueChangeMusic", &VolumeSettings::OnValueChangeMusic);
    t.Handler("OnValueChangeEffects", &VolumeSettings::OnValueChangeEffects);
}
CW_REGISTER_TYPE(VolumeSettings)

void VolumeSettings::Initialization() {
    Show(masterSlider, masterText, DesktopSettings::GetMasterVolume());
    Show(musicSlider, musicText, DesktopSettings::GetMusicVolume());
    Show(effectsSlider, effectsText, DesktopSettings::GetEffectsVolume());
}

void VolumeSettings::OnValueChangeMaster() {
    DesktopSettings::SetMasterVolume(PercentOf(masterSlider));
    // Reads the volume back instead of reusing the slider's value, so the page shows what the
    // settings hold after the store.
    Show(masterSlider, masterText, DesktopSettings::GetMasterVolume());
    // The click comes after the store, so the player hears a sample at the volume just chosen.
    menus::PlayClick(buttonAudioSource);
}

// The music plays on while it changes: it is its own sample.
void VolumeSettings::OnValueChangeMusic() {
    DesktopSettings::SetMusicVolume(PercentOf(musicSlider));
    Show(musicSlider, musicText, DesktopSettings::GetMusicVolume());
}

void VolumeSettings::OnValueChangeEffects() {
    DesktopSettings::SetEffectsVolume(PercentOf(effectsSlider));
    Show(effectsSlider, effectsText, DesktopSettings::GetEffectsVolume());
    menus::PlayClick(buttonAudioSource);
}

}  // namespace cw
