// The settings panel's "Kill cam" switch: shows the stored setting whenever the panel opens and
// stores a change the moment the player flips it.
// Sits on the switch's Toggle object, beside the Toggle.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Toggle.h"

namespace cw {

class KillCamSwitch : public Component {
public:
    static void Register(TypeBuilder<KillCamSwitch>& t);

    Ref<Toggle> toggle;
    Ref<SceneObject> killCamOn;   // the picture shown while it is on
    Ref<SceneObject> killCamOff;  // and while it is off
    Ref<AudioSource> source;      // optional click

    // Puts the stored setting on the switch, without storing anything.
    void Init();
    // The toggle's value change: stores the switch's state and shows its picture.
    void OnValueChangeKillCam();

    void OnEnabled() override { Init(); }

private:
    void ShowPicture(bool on);
};

}  // namespace cw
