// An on-screen control that stands for one of the declared input buttons (InputActions) while a
// finger or the mouse holds it down, so a touch player can fire and zoom without a keyboard.
// Clicking it from the keyboard focus or the scenario runner presses the button for one frame.
#pragma once

#include "engine/core/Registry.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace cw {

class OnScreenButton : public Selectable {
public:
    static void Register(TypeBuilder<OnScreenButton>& t);

    // The input button it stands for.
    std::string button;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnPointerDown(const glm::vec2& screenPoint) override;
    void OnPointerUp(const glm::vec2& screenPoint) override;
    bool OnPointerClick() override;

private:
    friend class OnScreenButtonSource;

    bool held = false;
    bool pressPending = false;  // went down since the last input sample
    bool justReleased = false;  // the click that follows a pointer's release is that same press
};

}  // namespace cw
