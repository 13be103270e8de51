// The settings' display page: windowed or fullscreen, vsync, the frame cap, the field of view of
// the unzoomed view and whether losing the window's focus pauses the game. Each button steps its
// setting on, stores it and puts it in force at once; the page shows what is in force whenever it
// is shown (the command line's --fullscreen or --fps, or F11, included).
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace cw {

class DisplaySettingsPanel : public Component {
public:
    static void Register(TypeBuilder<DisplaySettingsPanel>& t);

    Ref<Text> windowModeText;        // "Windowed" / "Fullscreen"
    Ref<Text> vsyncText;             // "On" / "Off"
    Ref<Text> frameCapText;          // "30", "60", "120", "144", "None"
    Ref<Slider> fieldOfViewSlider;   // whole numbers 60 to 100
    Ref<Text> fieldOfViewText;       // "75°"
    Ref<Text> pauseOnFocusLossText;  // "On" / "Off"
    Ref<AudioSource> buttonAudioSource;

    // Shows every setting as it is in force, storing nothing.
    void Initialization();
    void ToggleFullscreen();
    void ToggleVsync();
    void NextFrameCap();
    void OnValueChangeFieldOfView();
    void TogglePauseOnFocusLoss();

    void OnEnabled() override { Initialization(); }
};

}  // namespace cw
