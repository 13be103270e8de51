// The game's input declared as data (assets/data/InputActions.json): its buttons and axes, the
// keys, mouse buttons and pad controls that drive them by default, what the pointer's gestures
// and the pad's sticks report, and the keys play keeps for itself. The engine knows no action by
// name: Input, the bindings, the desktop source and the runner all read this declaration.
//
// The file:
//   {"buttons": [{"name": ..., "keys": [KeyCode names], "mouse": ["Mouse0"], "pad": [PadButton names]}],
//    "axes": [{"name": ..., "clamped": bool, "ends": [{"name": ..., "direction": 1 or -1,
//              "keys": [...], "pad": [...]}]}],
//    "pointer": {"look": [x axis, y axis], "click": button, "rightButton": button, "wheel": axis},
//    "pad": {"leftStick": [x axis, y axis], "rightStickLook": [x axis, y axis]},
//    "whilePlaying": {"keys": [...], "pad": [...]}}
// An axis without ends is one only sources report (the pointer's motion). Every button and every
// axis end is an action of the bindings, in the file's order (buttons, then the ends).
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PadButton.h"

#include <string>
#include <string_view>
#include <vector>

namespace cw {

struct DeclaredButton {
    std::string name;
    std::vector<KeyCode> keys;
    std::vector<KeyCode> mouse;  // Mouse0..Mouse2, for sources that report mouse buttons as keys
    std::vector<PadButton> pad;
};

struct DeclaredAxisEnd {
    std::string name;
    int direction = 1;
    std::vector<KeyCode> keys;
    std::vector<PadButton> pad;
};

struct DeclaredAxis {
    std::string name;
    bool clamped = false;  // the sum of sources and ends kept within -1..1
    std::vector<DeclaredAxisEnd> ends;
};

// Names of declared axes and buttons; empty where the game gives the gesture no meaning.
struct PointerGestures {
    std::string lookX, lookY;  // what a drag on the view (or the held pointer's motion) reports
    std::string click;         // a short press that hardly moved (any press of the held pointer) presses this
    std::string rightButton;           // held while the right mouse button is
    std::string wheel;                 // the wheel's notches
};

struct PadSticks {
    std::string leftX, leftY;    // the left stick's deflection
    std::string rightX, rightY;  // the right stick's look, per second of deflection
};

struct InputActions {
    static constexpr const char* kFile = "data/InputActions.json";

    std::vector<DeclaredButton> buttons;
    std::vector<DeclaredAxis> axes;
    PointerGestures pointer;
    PadSticks pad;
    // During play these keys and pad buttons are the game's: the UI never uses them for its
    // focus, whatever holds it.
    std::vector<KeyCode> playKeys;
    std::vector<PadButton> playPad;

    const DeclaredButton* FindButton(std::string_view name) const;
    const DeclaredAxis* FindAxis(std::string_view name) const;
    // "Fire, Aim, ...": the declared names for messages.
    std::string ButtonNames() const;
    std::string AxisNames() const;

    // Reads a declaration; throws SceneError naming `file` and the field at fault.
    static InputActions FromJson(const Json& doc, const std::string& file);
    // Reads `relative` below the assets folder.
    static InputActions Load(const std::string& relative = kFile);

    // The game's declaration, read from kFile on first use and kept. While that file cannot be
    // read the problem is logged, kept in DeclarationError (the engine refuses to boot) and
    // nothing is declared; it is read again once the assets folder changes.
    static const InputActions& Declared();
    static std::string DeclarationError();
    // Replaces the declaration from now on (tools and tests); references to an earlier one stay valid.
    static void Declare(InputActions actions);
};

}  // namespace cw
