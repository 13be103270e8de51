#include "game/level/TextTyper.h"

#include "engine/core/Registry.h"

#include "engine/ui/Utf8.h"

namespace cw {

namespace {
constexpr float kOneArgumentStartDelay = 0.5f;
constexpr float kSwitchOffDelay = 1.0f;
}  // namespace

// Designer fields: textt (none), letterPause (0.2), audioSource (none), typingSound (none).
void TextTyper::Register(TypeBuilder<TextTyper>& t) {
    t.Field("textt", &TextTyper::textt, FieldMode::Designer);
    t.Field("letterPause", &TextTyper::letterPause, FieldMode::Designer);
    t.Field("audioSource", &TextTyper::audioSource, FieldMode::Designer);
    t.Field("typingSound", &TextTyper::typingSound, FieldMode::Designer);
    t.Handler("StartTexting", static_cast<void (TextTyper::*)(std::string)>(&TextTyper::StartTexting));
    t.Handler("Stop", &TextTyper::Stop);
    t.Handler("Method", &TextTyper::Method);
}
CW_REGISTER_TYPE(TextTyper)

void TextTyper::StartTexting(std::string s) {
    myText = std::move(s);
    if (textt) textt->text.clear();
    CallLater("Method", kOneArgumentStartDelay);
}

void TextTyper::StartTexting(std::string s, float startDelay) {
    StopAllRoutines();
    if (textt) textt->text.clear();
    myText = std::move(s);
    CallLater("Method", startDelay);
}

void TextTyper::Stop() { StopAllRoutines(); }

void TextTyper::Method() { StartRoutine(TypeText()); }

void TextTyper::OnFrame() {
    if (textt && textt->text == myText) StartRoutine(SwitchOff());
}

Coroutine TextTyper::TypeText() {
    // A copy: a later one-argument StartTexting changes the target but not this typing.
    const std::string letters = myText;
    std::size_t at = 0;
    while (at < letters.size()) {
        // One letter is one code point, so accented names are not split into bytes.
        std::size_t length = Utf8::PrefixBytes(std::string_view(letters).substr(at), 1);
        if (length == 0) length = 1;  // a stray byte still moves the typing on
        if (textt) textt->text += letters.substr(at, length);
        if (audioSource && typingSound) audioSource->PlayOnce(typingSound);
        at += length;
        co_await WaitGameSeconds{letterPause};
    }
}

Coroutine TextTyper::SwitchOff() {
    co_await WaitGameSeconds{kSwitchOffDelay};
    SetEnabled(false);
}

}  // namespace cw
