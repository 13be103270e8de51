// One thing a person did, as it goes down the input chain: a key, a press, move or release of the
// pointer (the mouse or a finger), the wheel, a pad button or the D-pad, typed text.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/PadButton.h"

#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace cw {

struct InputSignal {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Wheel, PadButtonDown, PadMove, Text };
    enum class PointerButton { Primary, Secondary };  // the left button or a finger; the right button

    Kind kind = Kind::KeyDown;
    // Keys: the key (none for a key the input layer has no name for), a repeat while held, Shift held.
    std::optional<KeyCode> key;
    bool repeat = false;
    bool shift = false;
    // Pointer events: where, in drawing points (bottom-left origin, y up), and which button.
    glm::vec2 point{0.0f};
    PointerButton button = PointerButton::Primary;
    bool touch = false;  // a finger's, not the mouse's
    // PadButtonDown: the button (a trigger pulled past its threshold too); PadMove: the D-pad's
    // direction (screen axes, y up).
    std::optional<PadButton> padButton;
    glm::vec2 direction{0.0f};
    bool fromStick = false;  // PadMove: the left stick pushed over, not the D-pad
    std::string text;  // Text: what was typed

    static InputSignal Key(Kind kind, std::optional<KeyCode> key, bool repeat = false, bool shift = false) {
        InputSignal e;
        e.kind = kind;
        e.key = key;
        e.repeat = repeat;
        e.shift = shift;
        return e;
    }
    static InputSignal Pointer(Kind kind, glm::vec2 point, PointerButton button = PointerButton::Primary) {
        InputSignal e;
        e.kind = kind;
        e.point = point;
        e.button = button;
        return e;
    }
    static InputSignal Touch(Kind kind, glm::vec2 point) {
        InputSignal e = Pointer(kind, point);
        e.touch = true;
        return e;
    }
    static InputSignal PadMove(glm::vec2 direction, bool fromStick = false) {
        InputSignal e;
        e.kind = Kind::PadMove;
        e.direction = direction;
        e.fromStick = fromStick;
        return e;
    }
    static InputSignal Pad(PadButton button) {
        InputSignal e;
        e.kind = Kind::PadButtonDown;
        e.padButton = button;
        return e;
    }
};

}  // namespace cw
