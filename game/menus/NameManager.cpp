/*
 * Runs the name dialog as a timed sequence that ends in a profile write. Initialization resets the
 * widgets and schedules EnterNameMethod and ActiveButtons by their registered handler names; those
 * two start the typed prompt and then reveal the input and OK button. SetName either rejects an
 * empty field and leaves the dialog open, or stores the name, closes the panel and refreshes the
 * top bars, which read the name back from the profile.
 */
#include "game/menus/NameManager.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/level/TextTyper.h"
#include "game/menus/MenuSupport.h"
#include "game/menus/TopBarScript.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

namespace {
// Both delays count from Initialization, not from each other: the prompt starts at 0.1 and the
// input appears at 2.0, so 1.9 seconds lie between them.
constexpr float kPromptDelay = 0.1f;
constexpr float kInputDelay = 2.0f;
}  // namespace

// Designer fields: namePanel, nameText, nameInput, okButton, placeholderText, required,
// buttonAudioSource; run time: name ("").
void NameManager::Register(TypeBuilder<NameManager>& t) {
    t.Field("namePanel", &NameManager::namePanel, FieldMode::Designer);
    t.Field("nameText", &NameManager::nameText, FieldMode::Designer);
    t.Field("nameInput", &NameManager::nameInput, FieldMode::Designer);
    t.Field("okButton", &NameManager::okButton, FieldMode::Designer);
    t.Field("placeholderText", &NameManager::placeholderText, FieldMode::Designer);
    t.Field("required", &NameManager::required, FieldMode::Designer);
    t.Field("name", &NameManager::name, FieldMode::RunTime);
    t.Field("buttonAudioSource", &NameManager::buttonAudioSource, FieldMode::Designer);
    t.Handler("Initialization", &NameManager::Initialization);
    t.Handler("SetName", &NameManager::SetName);
    t.Handler("EnterNameMethod", &NameManager::EnterNameMethod);
    t.Handler("ActiveButtons", &NameManager::ActiveButtons);
}
CW_REGISTER_TYPE(NameManager)

void NameManager::Initialization() {
    // A showing cut short must not finish its steps inside this one.
    CancelCalls("EnterNameMethod");
    CancelCalls("ActiveButtons");
    // The prompt's object is shown and its old text cleared here, so the line stands blank until
    // EnterNameMethod starts typing.
    if (TextTyper* typer = nameText.Get()) {
        typer->GetSceneObject().SetShown(true);
        typer->Stop();
        if (typer->textt) typer->textt->text.clear();
    }
    if (SceneObject* placeholder = placeholderText.Get())
        if (Text* shown = placeholder->GetComponent<Text>()) shown->text = PlayerPrefsManager::GetPlayerName();
    // The input and OK stay hidden until ActiveButtons runs; the hint is hidden because an earlier
    // rejected attempt may have left it showing.
    SetShown(nameInput, false);
    SetShown(okButton, false);
    SetShown(required, false);
    CallLater("EnterNameMethod", kPromptDelay);
    CallLater("ActiveButtons", kInputDelay);
}

void NameManager::EnterNameMethod() {
    if (TextTyper* typer = nameText.Get()) {
        // The typewriter switches itself off once a text is complete; a new prompt needs it on.
        typer->SetEnabled(true);
        typer->StartTexting("Enter your name......!");
    }
}

void NameManager::ActiveButtons() {
    SetShown(nameInput, true);
    SetShown(okButton, true);
}

void NameManager::SetName() {
    menus::PlayClick(buttonAudioSource);
    // Only the field's own text counts, not the stored name shown as placeholder, so pressing OK
    // on an untouched empty field is rejected. A missing input object or InputField ends the same
    // way.
    const InputField* field = nameInput ? nameInput->GetComponent<InputField>() : nullptr;
    const std::string typed = field ? field->text : std::string();
    if (typed.empty()) {
        Platform::Vibrate();
        SetShown(required, true);
        return;
    }
    name = typed;
    // The profile is written before the bars are refreshed below, since each bar reads the name
    // from there and would otherwise show the old one.
    PlayerPrefsManager::SetPlayerName(name);
    PlayerPrefsManager::SetIsPlayerNameSet(PlayerPrefsManager::kYes);
    SetShown(namePanel, false);
    SetShown(required, false);
    for (TopBarScript* bar : World::Current().FindAll<TopBarScript>()) bar->Initialization();
}

}  // namespace cw
