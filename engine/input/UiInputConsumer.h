// The UI's place in the input chain: presses on a widget, typed text, and the keys and pad
// buttons that work the focus. Tab and Shift+Tab step through the widgets (Tab stays a key for
// whoever reads it); the arrows move between them and Return or Space presses the focused one,
// only while a widget has the focus; the D-pad always moves it, the pad's A presses it.
// A key the game owns (ownedLater) is never the UI's, whatever holds the focus; Return is no
// game key. While a field is edited it takes Backspace and Enter ends the edit. A field that the
// pad's A or a finger begins to edit gets the on-screen keyboard (OnScreenKeyboard).
#pragma once

#include "engine/input/InputChain.h"

namespace cw {

class UiInputConsumer : public InputConsumer {
public:
    bool Take(const InputSignal& event, bool ownedLater) override;

private:
    bool TakeKey(const InputSignal& event, bool ownedLater);

    // Space that pressed a widget: the text that follows it is no typing (a field it opened
    // would otherwise start with a space).
    bool swallowSpaceText = false;
};

}  // namespace cw
