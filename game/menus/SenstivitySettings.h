// The look-sensitivity slider: shows the stored sensitivity, stores a new one the moment it
// changes and hands it to the player rig when a level has one.
#pragma once

#include "engine/core/WorldSlot.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/SensitivityControl.h"

#include <string>

namespace cw {

class SenstivitySettings : public SensitivityControl {
public:
    static void Register(TypeBuilder<SenstivitySettings>& t);

    // The rig's registered type and its setter, reached by name: the rig belongs to the combat
    // code, which the menus do not build on. Tests put a stand-in type here.
    static inline WorldSlot<std::string> rigType{"FirstPersonController"};
    static constexpr const char* kRigSetter = "SetSensitivity";

    Ref<Slider> slider;
    Ref<AudioSource> source;  // optional click
    Ref<Text> valueText;      // optional: shows the slider's value ("0.40")

    // Loads the stored sensitivity into the slider and applies it.
    void Init() override;
    // Passes the stored sensitivity to the live player rig, when there is one.
    void LoadSetting();
    // The slider's value change: stores and applies it.
    void Test();

    float GetLoadedSensitivity() const { return sen; }

    void OnEnabled() override { Init(); }

    // "0.40": the sensitivity as the slider's label shows it.
    static std::string ValueLabel(float sensitivity);

private:
    void ShowValue();
    float sen = 0.0f;
};

}  // namespace cw
