// A text that names controls by what the player has in hand: "{Pause} pauses" reads "Esc pauses"
// at the keyboard and "Menu pauses", "Options pauses" or "+ pauses" with a pad, as the marks of
// the pad in use go (FillPrompt). It follows each change of device, pad and bindings.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSource.h"
#include "engine/ui/Text.h"

#include <string>

namespace cw {

class ButtonPrompt : public Component {
public:
    static void Register(TypeBuilder<ButtonPrompt>& t);

    // The prompt, actions in braces (see FillPrompt).
    std::string prompt;
    // Where it is written: the Text on the prompt's own object when not set.
    Ref<Text> target;

    // Writes the prompt for the device in use now.
    void Refresh();

    void OnEnabled() override { Refresh(); }
    void OnFrame() override;

private:
    // What the last Refresh wrote it for.
    std::string shownPrompt;
    InputDevice shownDevice;
    InputBindings shownBindings;
};

}  // namespace cw
