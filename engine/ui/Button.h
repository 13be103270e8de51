// A push button: a click (press and release on it) fires onPress, unless it is not interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Registry.h"
#include "engine/ui/Selectable.h"

namespace cw {

class Button : public Selectable {
public:
    static void Register(TypeBuilder<Button>& t);

    Event onPress;
    // The screen's way back: Escape (or a gamepad's B or Back) presses it while it can be pressed.
    bool cancel = false;
    // The screen's main button: it asks for the keyboard focus each time it is shown, so Return
    // presses it.
    bool primary = false;

    // A person's click on the button, also the designer's "Press" handler: fires onPress when
    // the button is interactable.
    void Press();
    bool OnPointerClick() override;
    void OnEnabled() override;
};

}  // namespace cw
