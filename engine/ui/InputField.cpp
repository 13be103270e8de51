#include "engine/ui/InputField.h"

#include "engine/ui/Utf8.h"

namespace cw {

InputField::InputField() {
    onValueChanged.valueKind = ArgKind::Text;
    onEndEdit.valueKind = ArgKind::Text;
}

// Designer fields: interactable (true), text (""), characterLimit (0 = none), textComponent
// (none), placeholder (none), onValueChanged and onEndEdit (no bindings; dynamic bindings receive
// the text).
void InputField::Register(TypeBuilder<InputField>& t) {
    t.Field<bool>("interactable", &InputField::interactable);
    t.Field("text", &InputField::text);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
}
CW_REGISTER_TYPE(InputField)

void InputField::BeginEdit() {
    if (IsInteractable()) editing = true;
}

void InputField::SelectAll() {
    if (!IsInteractable()) return;
    editing = true;
    selected = true;
}

void InputField::TypeText(const std::string& typed) {
    if (!IsInteractable()) return;
    editing = true;
    std::string next = selected ? std::string() : text;
    selected = false;
    std::string accepted;
    accepted.reserve(typed.size());
    for (const char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) accepted.push_back(c);
    if (characterLimit > 0) {
        const std::size_t have = Utf8::CountCodePoints(next);
        const std::size_t room = have >= std::size_t(characterLimit) ? 0 : std::size_t(characterLimit) - have;
        accepted.resize(Utf8::PrefixBytes(accepted, room));
    }
    next += accepted;
    if (next == text) return;
    text = std::move(next);
    Changed();
}

void InputField::Backspace() {
    if (!IsInteractable()) return;
    editing = true;
    std::string next = selected ? std::string() : Utf8::DropLast(text);
    selected = false;
    if (next == text) return;
    text = std::move(next);
    Changed();
}

void InputField::EndEdit() {
    if (!editing) return;
    editing = false;
    selected = false;
    onEndEdit.Invoke(HandlerArg{.kind = ArgKind::Text, .s = text});
}

bool InputField::OnPointerClick() {
    if (!IsInteractable()) return false;
    BeginEdit();
    return true;
}

void InputField::OnDisable() {
    // Hiding the field drops the edit without a callback: nobody confirmed anything.
    editing = false;
    selected = false;
}

void InputField::SyncDisplay() {
    if (Text* shown = textComponent.Get(); shown && shown->text != text) shown->text = text;
    if (Text* hint = placeholder.Get(); hint && hint->IsEnabled() != text.empty()) hint->SetEnabled(text.empty());
}

void InputField::Changed() {
    SyncDisplay();
    onValueChanged.Invoke(HandlerArg{.kind = ArgKind::Text, .s = text});
}

}  // namespace cw
