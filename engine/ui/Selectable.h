// What every widget a person operates shares (Button, Toggle, Slider, InputField): the
// interactable switch and the pointer calls the UiSystem delivers. Not a component of its own
// in scene files; each widget registers `interactable` itself.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace cw {

class Selectable : public Component {
public:
    bool interactable = true;

    // Interactable, active and enabled, and no UiGroup above forbids it.
    bool IsInteractable() const;
    // Held down by the pointer right now (for the pressed look).
    bool IsPressed() const { return pressed; }

    // --- pointer calls (from UiSystem only; they come only while IsInteractable) ---------------
    // Screen points are in pixels, origin bottom-left.
    virtual void OnPointerDown(const glm::vec2& screenPoint) { (void)screenPoint; }
    virtual void OnDrag(const glm::vec2& screenPoint) { (void)screenPoint; }
    virtual void OnPointerUp(const glm::vec2& screenPoint) { (void)screenPoint; }
    // Down and up on this widget. Returns whether the widget reacted to the click.
    virtual bool OnPointerClick() { return false; }
    // Another widget was pressed (or the runner moved on): a widget holding focus lets go.
    virtual void OnDeselect() {}

protected:
    Selectable() = default;

private:
    friend class UiSystem;
    bool pressed = false;
};

}  // namespace cw
