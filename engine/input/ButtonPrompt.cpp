/*
 * Fills a prompt's text for the input device and bindings in use, remembers what it was filled
 * for, and compares that with the present state each frame, so the text is rewritten just when
 * something differs.
 */
#include "engine/input/ButtonPrompt.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputMarks.h"

namespace cw {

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
    shownPrompt = prompt;
    shownDevice = Input::GetDeviceInUse();
    shownBindings = Input::GetBindings();
    shown->text = FillPrompt(prompt, shownDevice, shownBindings);
}

void ButtonPrompt::OnFrame() {
    // The target is not compared: pointing it at another Text needs a call to Refresh.
    if (Input::GetDeviceInUse() != shownDevice || Input::GetBindings() != shownBindings || prompt != shownPrompt) Refresh();
}

}  // namespace cw
