// Raises a designer-bound event each time its object is shown, so a scene can run handlers
// whenever a screen appears (the tutorial's next step when the main menu comes back).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Registry.h"

namespace cw {

class ShowEvents : public Component {
public:
    static void Register(TypeBuilder<ShowEvents>& t);

    Event onShown;

    void OnEnabled() override { onShown.Raise(); }
};

}  // namespace cw
