// The input queries game code makes each frame (named axes and buttons, keys), answered from the
// sample taken at the frame's beginning, so every component sees the same input within a frame.
#pragma once

#include "engine/input/InputBindings.h"
#include "engine/input/InputChain.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PadButton.h"
#include "engine/input/PadMarks.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace cw {

class World;

class Input {
public:
    // --- queries (this frame) ----------------------------------------------------------------
    // The axes and buttons are those the game declares (InputActions).
    // An axis: this frame's amount as the sources report it, plus the keys and pad buttons bound
    // to its ends (within -1..1 for a clamped axis). An unknown name warns once and reads 0.
    static float Axis(std::string_view axis);
    // A button: the sources' own, and the keys, pad buttons (bindings) and mouse buttons
    // (declaration) that drive it. Down: went down this frame; held: down now; up: released this frame.
    // An unknown name warns once and reads false.
    static bool Pressed(std::string_view button);
    static bool Held(std::string_view button);
    static bool Released(std::string_view button);
    // Escape's going down is taken by the UI instead when the screen on top has a cancel button
    // (UiSystem::Back); the game then reads it as not pressed.
    static bool KeyPressed(KeyCode key);
    static bool KeyHeld(KeyCode key);
    static bool KeyReleased(KeyCode key);
    // Every key that went down this frame, and every pad button (a key the UI took reads as
    // not pressed here too): what a person pressed, for capturing a new binding.
    static std::vector<KeyCode> GetKeysDown();
    static bool GetPadButtonDown(PadButton button);
    static bool GetPadButton(PadButton button);
    static std::vector<PadButton> GetPadButtonsDown();
    // Any key, mouse button, touch or pad button went down this frame (a button's or key's own
    // press, or one a source reports that stands for none of them).
    static bool GetAnyPressDown();
    // Whether a person used a device of `kind` this frame, and the kind used last in any frame so far
    // in this world (none before the first use). Touch counts last when a frame saw several.
    static bool WasUsed(InputKind kind);
    static std::optional<InputKind> GetLastKind();
    // Whether the name is one of the axes or buttons above (the runner refuses typing mistakes).
    static bool IsAxisName(std::string_view axis);
    static bool IsButtonName(std::string_view button);

    // --- bindings (of the current world; a fresh world has the defaults) ------------------------
    static const InputBindings& GetBindings();
    // Used from the next sample on.
    static void SetBindings(const InputBindings& bindings);

    // The chain a person's input goes down (the layers over the screen, the UI, the game), of
    // the current world; a fresh world has the engine's own consumers in it.
    static InputChain& GetChain();

    // --- the pointer held for looking ---------------------------------------------------------
    // The game wants the mouse pointer held (captured, its motion looking, a press firing): it
    // says so whenever that changes (while a level is being played). False in a fresh world.
    static void WantPointerHeld(bool wanted);
    // Looking by dragging instead (for trackpads): the pointer is then never held.
    static void SetLookByDragging(bool dragging);
    static bool GetLookByDragging();
    // The pointer is held now: wanted, not looking by dragging, and no layer covers the screen.
    // The window captures the mouse while this holds and it has the focus.
    static bool IsPointerHeld();

    // --- the device in use (prompts show its marks) and the pads -----------------------------
    // What a person used last: the keyboard and pointer in a fresh world, a pad (with its
    // family) from its first press or push on; the keyboard again once the last pad is unplugged.
    static InputDevice GetDeviceInUse();
    // The family of the pad used or plugged in last; the lettered marks before any.
    static PadFamily GetPadFamily();
    // Pads plugged in now, as the sources reported them coming and going.
    static int GetPadCount();
    // A pad was plugged in (or unplugged) since the previous frame.
    static bool WasPadPlugged();
    static bool WasPadUnplugged();

    // --- sources and sampling ----------------------------------------------------------------
    // The input belongs to the current World: its sources, its sample, the names it warned about;
    // a fresh world starts with none of them.
    // Sources are combined: axes add up, a button or key is held when any source holds it.
    static void AddSource(std::shared_ptr<InputSource> source);
    static void RemoveSource(const InputSource* source);
    // Samples every source of `world` at each of its frames' beginning (attaching twice samples
    // once); the engine attaches its world, a bare World samples only when attached.
    static void Attach(World& world);
    static void Detach(World& world);
    static bool IsAttached(const World& world);
    // Takes this frame's sample from the current world's sources; Attach makes the world do this.
    static void BeginFrame();
};

}  // namespace cw
