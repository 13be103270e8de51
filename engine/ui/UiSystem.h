// The pointer's way into the UI of the current World: finds the element under a screen point,
// turns presses and releases into clicks and drags, and offers the scenario runner the same
// path (click by object, type into a field, read a shown text). Keyboard and gamepad reach the
// same widgets through a focus that moves between them by direction or in reading order.
//
// Screen points are pixels with the origin at the bottom-left and y up, as the UI lays out;
// the platform flips its top-left mouse coordinates before calling in. Main thread only.
//
// The screen size, the press, the selection and the focus belong to the current World; a fresh
// world starts at 1280x720 with nothing pressed, selected or focused.
#pragma once

#include "engine/ui/Rect.h"

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace cw {

class SceneObject;
class Graphic;
class Selectable;

class UiSystem {
public:
    // --- screen ------------------------------------------------------------------------------
    // Set by the platform when the window opens or resizes (1280x720 until then).
    static void SetScreenSize(float width, float height);
    static glm::vec2 GetScreenSize();
    // Every text is drawn this much larger than its font size (1 to 4; 1 in a fresh world). A
    // text that would no longer fit its rectangle comes down again, never below its own size.
    static void SetTextScale(float scale);
    static float GetTextScale();

    // --- layout and order --------------------------------------------------------------------
    // Topmost active raycast target under the point (later canvases by sort order, later
    // siblings over earlier ones, children over parents); nullptr when none. Subtrees under a
    // UiGroup that does not block raycasts are passed through.
    static SceneObject* HitTest(const glm::vec2& screenPoint);
    // Every active, enabled graphic of the current World in draw order (back to front), with its
    // screen rectangle and the product of the UiGroup alphas above it. The visitor must not
    // add, remove or reparent objects.
    static void ForEachGraphicInDrawOrder(const std::function<void(Graphic&, const Rect&, float alpha)>& visit);
    // Whether an opaque graphic hides the whole screen (a plain, unfilled image at full opacity
    // whose rectangle takes in the screen): nothing behind the UI, the 3D view included, shows.
    static bool IsScreenCovered();
    // The widget that receives the pointer for `element`: the nearest active, enabled
    // Selectable at or above it (a label inside a button belongs to the button).
    static Selectable* HandlerOf(const SceneObject& element);

    // --- a person's pointer ------------------------------------------------------------------
    // A click is a press and a release over the same widget; a drag is a move while pressed.
    // Pressing anywhere else ends the edit of the field being edited. A press on a widget leaves
    // no keyboard focus behind: it drops the focus, so Space or Return later never press what was
    // clicked; so does a press on nothing of the UI. One on a backdrop or panel keeps it.
    static void PointerDown(const glm::vec2& screenPoint);
    static void PointerMove(const glm::vec2& screenPoint);
    static void PointerUp(const glm::vec2& screenPoint);
    // Keyboard input for the field being edited (the platform's text events, Backspace, Enter).
    static void TextInput(const std::string& typed);
    static void Backspace();
    // Enter: ends the edit and confirms it (InputField::Confirm, firing onConfirm after onEditEnded).
    static void Submit();
    // Ends the edit without confirming it: the field keeps its text and fires onEditEnded only.
    static void EndTextEdit();
    // The widget last pressed or clicked, while it still holds the selection.
    static Selectable* GetSelected();
    // An InputField is being edited: typing, Backspace and Enter go to it.
    static bool IsEditingText();

    // --- keyboard and gamepad focus ---------------------------------------------------------
    // Only widgets a person could click right now take the focus: active, interactable (their
    // UiGroups too), and the pointer reaching them at their centre, so a dialog or pause
    // screen drawn over a screen hides the buttons under it. Of those, only the ones of the
    // topmost canvas (by sort order) that has any count.
    //
    // The focused widget, while it can still take the focus; the focus is dropped for good once
    // it is hidden, stops being interactable, is covered or is destroyed.
    static Selectable* GetFocused();
    // Focuses `widget` when it can take the focus (false otherwise, the focus then unchanged).
    static bool Focus(Selectable* widget);
    // Drops the focus and every pending request for it (below).
    static void ClearFocus();
    // A screen's main button asks for the focus as its screen opens (Button::primary): it takes
    // the focus as soon as it can, at once or when what covers it goes (a dialog closing), so
    // Return presses it. The latest request that can be met wins; a request lapses once its
    // widget is hidden or gone, and a person's press anywhere drops them all.
    static void RequestFocus(Selectable* widget);
    // Moves the focus to the nearest widget in `direction` (screen axes, y up) by the distance
    // between centres, off-axis distance counting double; only widgets lying beyond the focused
    // one's edge count. A focused Slider takes moves along its own axis as a step of its value
    // (a tenth of the range, 1 for whole numbers) as a person's input, firing onChange.
    // With nothing focused the first widget in reading order takes the focus. Returns whether
    // the focus moved or a value changed.
    static bool MoveFocus(glm::vec2 direction);
    // Tab and Shift+Tab: the next (or previous) widget in reading order, top to bottom and left
    // to right, wrapping around; the first (or last) one with nothing focused.
    static bool FocusNext(bool backwards = false);
    // Presses the focused widget as a person's click does (Button fires onPress, Toggle flips,
    // InputField begins an edit). Returns whether a widget reacted.
    static bool ActivateFocused();
    // Going back (Escape, a gamepad's B or Back): presses the cancel button of the screen on top,
    // of the widgets that could take the focus now (the first in reading order when there are
    // several). Returns whether one was pressed; with none, the key is the game's.
    static bool Back();

    // --- the scenario runner's verbs -----------------------------------------------------------
    // Clicks `element` as a person would, found by path rather than by position: only an
    // element active in the hierarchy whose widget is interactable (UiGroups included) and
    // which the pointer reaches at the element's centre reacts (nothing drawn over it catches
    // the press, no UiGroup lets presses through it, it has a graphic that takes them).
    // Returns whether a widget reacted (Button fired, Toggle flipped, InputField began an edit;
    // a Slider takes no click without a position).
    static bool Click(SceneObject& element);
    // Replaces the text of the InputField at `element` as a person typing would (character
    // limit applied) and ends the edit, firing onChange and onEditEnded. False when there
    // is no such field or it cannot be edited now: hidden, not interactable, or out of the
    // pointer's reach as for Click. The reason goes to `whyNot` when given, else to the log.
    static bool TypeInto(SceneObject& element, const std::string& text, std::string* whyNot = nullptr);
    // The text shown at `element`: an InputField's text, else a Text's; nothing otherwise.
    static std::optional<std::string> DisplayedText(const SceneObject& element);

private:
    static void Select(Selectable* widget);
    static void SetFocusTo(Selectable* widget);
    static void TakePendingFocus();
    static bool Press(Selectable& widget);
};

}  // namespace cw
