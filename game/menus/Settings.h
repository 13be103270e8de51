// The settings panel: sound effects, music, graphics quality and the resolution step, each
// stored in the profile the moment it changes and applied at once.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace cw {

class Settings : public Component {
public:
    static void Register(TypeBuilder<Settings>& t);

    Ref<Toggle> AmbientSound;
    Ref<SceneObject> soundOn;
    Ref<SceneObject> soundOff;
    Ref<Toggle> AmbientMusic;
    Ref<SceneObject> musicOn;
    Ref<SceneObject> musicOff;
    Ref<Slider> qualitySlider;     // whole numbers 0 to 2
    Ref<Text> qualityText;
    Ref<Slider> resolutionSlider;  // whole numbers 1 to 3
    Ref<Text> resolutionText;
    Ref<AudioSource> buttonAudioSource;
    Ref<AudioSource> bgMusicAudioSource;

    // Loads every stored setting into the panel and applies it (the main menu calls it each
    // time it is shown).
    void Initialization();
    void OnValueChangeSound();
    void OnValueChangeMusic();
    void OnValueChangeQuality();
    void OnValueChangeResolution();
    void TurnSound();
    void TurnMusic();

    // The labels of the two sliders; nothing for a value outside their tables.
    static const char* QualityLabel(int value);
    static const char* ResolutionLabel(int value);

private:
    void Click();
};

}  // namespace cw
