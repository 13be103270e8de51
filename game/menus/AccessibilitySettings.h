// The accessibility page of the settings: UI text size, the reticle's colour and size, captions
// for sound cues and reduced motion. Each button steps its setting on, stores it in the profile
// at once and shows the new value; the page reads them all back whenever it is shown.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace cw {

class AccessibilitySettings : public Component {
public:
    static void Register(TypeBuilder<AccessibilitySettings>& t);

    Ref<Text> textSizeText;       // "Normal", "Large", "Largest"
    Ref<Text> reticleColourText;  // "Black", "White", "Red", "Green", "Yellow"
    Ref<Image> reticleSwatch;     // shows the chosen ink
    Ref<Text> reticleSizeText;
    Ref<Text> captionsText;       // "On" / "Off"
    Ref<Text> reducedMotionText;
    Ref<AudioSource> buttonAudioSource;

    // Shows every stored value.
    void Initialization();
    void NextTextSize();
    void NextReticleColour();
    void NextReticleSize();
    void ToggleCaptions();
    void ToggleReducedMotion();

    void OnEnabled() override { Initialization(); }
};

}  // namespace cw
