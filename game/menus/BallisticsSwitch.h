// The "Ballistics" row of the settings panel and the pause screen: a button that shows the stored
// setting ("Arcade" or "Marksman") whenever its panel opens and steps it to the other on a press.
// A change made during a level counts from the next shot on.
// Sits on the row's button, beside the Button.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace cw {

class BallisticsSwitch : public Component {
public:
    static void Register(TypeBuilder<BallisticsSwitch>& t);

    Ref<Text> valueText;       // shows "Arcade" or "Marksman"
    Ref<AudioSource> source;   // optional click

    // Shows the stored setting, without storing anything.
    void Init();
    // The button's press: stores the other setting and shows it.
    void NextBallistics();

    void OnEnabled() override { Init(); }
};

}  // namespace cw
