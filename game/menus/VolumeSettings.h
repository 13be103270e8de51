// The settings' volume page: master, music and effects volume, each a slider of whole percents
// with its value beside it. A change is stored in the profile and heard at once; the page reads
// the stored volumes back whenever it is shown.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace cw {

class VolumeSettings : public Component {
public:
    static void Register(TypeBuilder<VolumeSettings>& t);

    Ref<Slider> masterSlider;  // whole numbers 0 to 100
    Ref<Text> masterText;      // "80 %"
    Ref<Slider> musicSlider;
    Ref<Text> musicText;
    Ref<Slider> effectsSlider;
    Ref<Text> effectsText;
    Ref<AudioSource> buttonAudioSource;  // the click, played after a change as a sample

    // Puts the stored volumes on the sliders and their labels, storing nothing.
    void Initialization();
    void OnValueChangeMaster();
    void OnValueChangeMusic();
    void OnValueChangeEffects();

    void OnEnabled() override { Initialization(); }
};

}  // namespace cw
