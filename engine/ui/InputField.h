// A one-line text box. A person clicks it to edit, types (up to maxLength characters),
// and ends the edit; typing fires onChange and ending fires onEditEnded, both with the text.
// Ending it with Return (or the on-screen keyboard's Done) also confirms it: onConfirm follows.
// Setting `text` from code fires nothing.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace cw {

class InputField : public Selectable {
public:
    static void Register(TypeBuilder<InputField>& t);
    InputField();

    std::string text;
    // The most characters (UTF-8 code points) a person can type; 0 for no limit.
    int maxLength = 0;
    // Shows the text (kept in step with `text`).
    Ref<Text> textComponent;
    // Shown, instead of the text, while the text is empty.
    Ref<Text> placeholder;
    // All three carry the text to dynamic bindings.
    Event onChange;
    Event onEditEnded;
    Event onConfirm;

    // --- a person's input (nothing happens unless interactable) -------------------------------
    // Starts an edit; typing starts one too.
    void BeginEdit();
    bool IsEditing() const { return editing; }
    // The next typing replaces the whole text (as after a click and select-all).
    void SelectAll();
    // Typed characters: appended (or replacing a selection) up to the limit; line breaks and
    // other control characters are dropped, as a one-line field does, and so are bytes that
    // form no valid UTF-8 character. Fires onChange when the text changed.
    void TypeText(const std::string& typed);
    // Removes the last character (or the selection).
    void Backspace();
    // Ends the edit begun by a click or by typing and fires onEditEnded; nothing when not editing.
    void EndEdit();
    // Return on the field being edited (UiSystem::Submit): ends the edit as above if it still
    // runs, then fires onConfirm (a dialog's OK).
    void Confirm();

    bool OnPointerClick() override;
    void OnDeselect() override { EndEdit(); }
    void OnDisabled() override;
    // `text` is a plain field code may write at any time; the shown text follows each frame.
    void OnFrameEnd() override { SyncDisplay(); }
    void OnEnabled() override { SyncDisplay(); }

    // Pushes the text to textComponent and shows the placeholder only while it is empty.
    void SyncDisplay();

private:
    void Changed();

    bool editing = false;
    bool selected = false;
};

}  // namespace cw
