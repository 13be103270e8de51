#include "engine/input/UiInputConsumer.h"

#include "engine/input/OnScreenKeyboard.h"
#include "engine/ui/UiSystem.h"

namespace cw {

bool UiInputConsumer::Take(const InputSignal& e, bool ownedLater) {
    using Kind = InputSignal::Kind;
    switch (e.kind) {
        case Kind::PointerDown:
            if (e.button != InputSignal::PointerButton::Primary) return false;
            if (UiSystem::HitTest(e.point)) {
                UiSystem::PointerDown(e.point);
                return true;
            }
            // Aiming at the view lets go of the UI's focus, so the arrows walk again.
            UiSystem::ClearFocus();
            return false;
        case Kind::PointerMove: UiSystem::PointerMove(e.point); return true;
        case Kind::PointerUp:
            UiSystem::PointerUp(e.point);
            // A finger has no keys: a tap that edits a field brings up the on-screen keyboard.
            if (e.touch && UiSystem::IsEditingText()) OnScreenKeyboard::Open();
            return true;
        case Kind::Text:
            if (swallowSpaceText && e.text == " ") {
                swallowSpaceText = false;
                return true;
            }
            swallowSpaceText = false;
            UiSystem::TextInput(e.text);
            return true;
        case Kind::KeyDown: return TakeKey(e, ownedLater);
        case Kind::PadMove:
            // The D-pad only ever moves the focus; with nothing focused it focuses the first widget.
            // The left stick does too, unless the game walks with it.
            if (e.fromStick && ownedLater) return false;
            UiSystem::MoveFocus(e.direction);
            return true;
        case Kind::PadButtonDown:
            if (e.padButton != PadButton::A || ownedLater || !UiSystem::GetFocused()) return false;
            UiSystem::ActivateFocused();
            // A pad has no keys either: a field it begins to edit gets the on-screen keyboard.
            if (UiSystem::IsEditingText()) OnScreenKeyboard::Open();
            return true;
        case Kind::KeyUp:
        case Kind::Wheel: return false;
    }
    return false;
}

bool UiInputConsumer::TakeKey(const InputSignal& e, bool ownedLater) {
    swallowSpaceText = false;
    if (!e.key) return false;
    switch (*e.key) {
        case KeyCode::Backspace:
            // The field being edited takes deletions (repeated while held); the key goes on.
            UiSystem::Backspace();
            return false;
        case KeyCode::Tab:
            UiSystem::FocusNext(e.shift);
            return false;  // still the Tab key for whoever reads it
        case KeyCode::Return:
        case KeyCode::Space:
            // While a field is edited Enter ends the edit (below) and Space is typed (as text input).
            if (!ownedLater && !UiSystem::IsEditingText() && UiSystem::GetFocused()) {
                if (!e.repeat && UiSystem::ActivateFocused()) swallowSpaceText = *e.key == KeyCode::Space;
                return true;
            }
            if (*e.key == KeyCode::Return && !e.repeat) UiSystem::Submit();
            return false;
        case KeyCode::UpArrow:
        case KeyCode::DownArrow:
        case KeyCode::LeftArrow:
        case KeyCode::RightArrow: {
            if (ownedLater || !UiSystem::GetFocused()) return false;  // the arrows walk
            const KeyCode k = *e.key;
            UiSystem::MoveFocus(k == KeyCode::UpArrow     ? glm::vec2(0, 1)
                                : k == KeyCode::DownArrow ? glm::vec2(0, -1)
                                : k == KeyCode::LeftArrow ? glm::vec2(-1, 0)
                                                          : glm::vec2(1, 0));
            return true;
        }
        default: return false;
    }
}

}  // namespace cw
