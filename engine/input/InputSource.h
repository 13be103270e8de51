// Where input comes from: a device (the desktop source), a script (tests, the runner, the bot).
// Input samples every source once at the beginning of each frame.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/PadButton.h"
#include "engine/input/PadMarks.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace cw {

// The kinds of device a person works the game with, as flags of InputSample::kinds (what
// was touched this frame; the device whose marks the prompts show is InputDevice below).
enum class InputKind : unsigned { Touch = 1u, Mouse = 2u, Keyboard = 4u, Pad = 8u };
// What a person plays with: the keyboard and pointer (mouse, touch), or a pad of some family.
struct InputDevice {
    bool pad = false;
    PadFamily family = PadFamily::Generic;  // a pad's
    bool operator==(const InputDevice&) const = default;
};

// What one source saw during one frame. An event-driven source accumulates into this between
// samples: add motion to `axes`, insert into `*Held` on press and erase on release, and insert into
// `*Pressed` on press so a click that is released again before the sample still counts.
struct InputSample {
    // The declared axes (InputActions): the amount of this frame.
    std::map<std::string, float, std::less<>> axes;
    // The declared buttons held at the time of the sample.
    std::set<std::string, std::less<>> buttonsHeld;
    // Named buttons that went down since the previous sample (held or already released).
    std::set<std::string, std::less<>> buttonsPressed;
    std::set<KeyCode> keysHeld;
    std::set<KeyCode> keysPressed;
    // Gamepad buttons (triggers too) held now, and those that went down since the last sample.
    std::set<PadButton> padHeld;
    std::set<PadButton> padPressed;
    // Any key, mouse button, touch or pad button went down since the previous sample, also one
    // that stands for no button or key above (a pad's X, an unlisted key).
    bool anyPressed = false;
    // The kinds of device a person used since the previous sample (InputKind flags): a finger down,
    // up or moving; the mouse moved, pressed or scrolled; a key; a pad's button or stick. A
    // scripted source reports none.
    unsigned kinds = 0;
    // The device a person last pressed, pushed or moved something on since the previous sample;
    // none when nothing was used.
    std::optional<InputDevice> used;
    // Pads that came and went since the previous sample, and the family of the last one to come.
    int padsPlugged = 0;
    int padsUnplugged = 0;
    std::optional<PadFamily> pluggedFamily;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once per frame, at its beginning, with an empty sample to fill. A source that
    // accumulates between calls resets its per-frame amounts (axes, pressed) here.
    virtual void Sample(InputSample& out) = 0;
};

}  // namespace cw
