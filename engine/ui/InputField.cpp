#include "engine/ui/InputField.h"

#include "engine/ui/Utf8.h"

namespace cw {

namespace {
// Line breaks of any kind and control characters, which a one-line field never holds: C0, DEL,
// C1 (NEXT LINE among them) and the line and paragraph separators.
bool BreaksOrControls(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }
}  // namespace

InputField::InputField() {
    onChange.valueKind = ArgKind::Text;
    onEditEnded.valueKind = ArgKind::Text;
    onConfirm.valueKind = ArgKind::Text;
}

// Designer fields: interactable (true), text (""), maxLength (0 = none), textComponent
// (none), placeholder (none), onChange, onEditEnded and onConfirm (no bindings; dynamic
// bindings receive the text).
void InputField::Register(TypeBuilder<InputField>& t) {
    t.Field<bool>("interactable", &InputField::interactable, FieldMode::Designer);
    t.Field("text", &InputField::text, FieldMode::Designer);
    t.Field("maxLength", &InputField::maxLength, FieldMode::Designer);
    t.Field("textComponent", &InputField::textComponent, FieldMode::Designer);
    t.Field("placeholder", &InputField::placeholder, FieldMode::Designer);
    t.Field("onChange", &InputField::onChange, FieldMode::Designer);
    t.Field("onEditEnded", &InputField::onEditEnded, FieldMode::Designer);
    t.Field("onConfirm", &InputField::onConfirm, FieldMode::Designer);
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
    // Only whole, well-formed characters get in: a stray byte would count as no character (so
    // slip past the limit) and leave text that neither JSON nor the glyph lookup can take.
    std::string accepted;
    accepted.reserve(typed.size());
    for (std::size_t at = 0; at < typed.size();) {
        const Utf8::Decoded d = Utf8::DecodeAt(typed, at);
        if (d.length == 0) {
            ++at;
            continue;
        }
        if (!BreaksOrControls(d.codePoint)) accepted.append(typed, at, d.length);
        at += d.length;
    }
    if (maxLength > 0) {
        const std::size_t have = Utf8::CountCodePoints(next);
        const std::size_t room = have >= std::size_t(maxLength) ? 0 : std::size_t(maxLength) - have;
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
    onEditEnded.Raise(HandlerArg{.kind = ArgKind::Text, .s = text});
}

void InputField::Confirm() {
    EndEdit();
    onConfirm.Raise(HandlerArg{.kind = ArgKind::Text, .s = text});
}

bool InputField::OnPointerClick() {
    if (!IsInteractable()) return false;
    BeginEdit();
    return true;
}

void InputField::OnDisabled() {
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
    onChange.Raise(HandlerArg{.kind = ArgKind::Text, .s = text});
}

}  // namespace cw
