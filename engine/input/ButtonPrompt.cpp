#include "engine/input/ButtonPrompt.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputMarks.h"

namespace cw {
namespace {

// What the shown text depends on, as one key.
std::string Situation(const std::string& prompt) {
    const InputDevice device = Input::GetDeviceInUse();
    return prompt + '\n' + (device.pad ? std::string(PadFamilyName(device.family)) : std::string("keys")) + '\n' +
           Input::GetBindings().ToText();
}

}  // namespace

// Designer fields: prompt (""), target (none: the Text on its own object).
void ButtonPrompt::Register(TypeBuilder<ButtonPrompt>& t) {
    t.Field("prompt", &ButtonPrompt::prompt, FieldMode::Designer);
    t.Field("target", &ButtonPrompt::target, FieldMode::Designer);
    t.Handler("Refresh", &ButtonPrompt::Refresh);
}
CW_REGISTER_TYPE(ButtonPrompt)

void ButtonPrompt::Refresh() {
    Text* shown = target ? target.Get() : GetSceneObject().GetComponent<Text>();
    if (!shown) {
        Warn("has no Text to write its prompt into");
        return;
    }
    shownFor = Situation(prompt);
    shown->text = FillPrompt(prompt, Input::GetDeviceInUse(), Input::GetBindings());
}

void ButtonPrompt::OnFrame() {
    if (Situation(prompt) != shownFor) Refresh();
}

}  // namespace cw
