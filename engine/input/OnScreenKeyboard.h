// A keyboard drawn on the screen, for typing without a real one. It opens over every canvas when
// a one-line field is being edited and a pad or a finger works it (the pad's A on the focused
// field, a tap on it), and types into that field. The D-pad or the left stick moves between its
// keys and the pad's A presses the lit one; B deletes, X types a space, Y switches capitals (an
// empty field starts with one for its first letter), Start is Done and Back closes it. A finger
// or the mouse presses a key directly. Done confirms the field as Return does
// (InputField::onConfirm); Escape closes the keyboard and ends the edit, and so does a press
// beside it. It closes by itself once the field is no longer being edited.
//
// Its keys are in drawing points (bottom-left origin, y up), laid out for the drawing's size.
// It belongs to the current World: its UI layer and its place in the input chain (before the
// UI's, so the pad's moves and presses are its own while it is open). Main thread only.
#pragma once

#include "engine/input/InputChain.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiLayer.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace cw {

class OnScreenKeyboard {
public:
    enum class KeyAction { Type, Caps, Space, Delete, Done };
    struct Key {
        std::string label;  // as drawn (the letters follow the capitals)
        KeyAction action = KeyAction::Type;
        std::string text;   // what a Type key types
        Rect rect;          // in drawing points
    };

    // --- the keyboard of the current world -----------------------------------------------------
    // Opens it for the field being edited (nothing when none is); it lights the first letter.
    static void Open();
    static void Close();
    // Open, and the field still being edited.
    static bool IsOpen();
    static bool IsCapitals();
    // The keys as laid out for a drawing of `drawingSize` (the last drawn size until then:
    // 1280x720), row by row from the top, the bottom row's Caps, Space, Delete and Done last.
    static std::vector<Key> GetKeys(glm::vec2 drawingSize);
    static std::vector<Key> GetKeys();
    // The lit key (an index into GetKeys) and its label.
    static int GetLitKey();
    static std::string GetLitLabel();
    // What the pad's buttons do here, with the marks of the pad in use: "A type · B delete ...".
    static std::string GetPadHint();

    // Presses a key as a person would (the lit one for the pad's A).
    static void Press(int key);
    // Moves the light a step (screen axes, y up), wrapping round at the edges.
    static void MoveLight(glm::vec2 direction);

    // Its consumer for the input chain, added by the chain of each world.
    static std::shared_ptr<InputConsumer> MakeInputConsumer();
};

}  // namespace cw
