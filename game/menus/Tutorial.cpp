/*
 * Walks a new player through the main menu in three steps by locking and unlocking buttons. Init
 * applies the step held in tutCounter, while the two select handlers only advance that counter, so
 * a new step becomes visible at the next Init. Only the finished state goes to the profile; the
 * counter is a run-time field that starts at 0 with each new component. Once the profile says
 * done, Init and both handlers change nothing.
 */
#include "game/menus/Tutorial.h"

#include "game/menus/CharacterSelection.h"
#include "game/menus/MenuSupport.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

namespace {

bool IsDone() { return PlayerPrefsManager::GetTutorials() == PlayerPrefsManager::kYes; }

// A button reference that is not set is skipped, so a scene may leave buttons out.
void SetPressable(const Ref<Button>& button, bool value) {
    if (Button* b = button.Get()) b->interactable = value;
}

}  // namespace

// Designer fields: allButtons, extrasToHide, charSel, characterButton, characterButtonExtra,
// characterNotify, weaponButton, weaponButtonExtra, weaponNotify; run time: tutCounter (0).
void Tutorial::Register(TypeBuilder<Tutorial>& t) {
    t.Field("tutCounter", &Tutorial::tutCounter, FieldMode::RunTime);
    t.Field("allButtons", &Tutorial::allButtons, FieldMode::Designer);
    t.Field("extrasToHide", &Tutorial::extrasToHide, FieldMode::Designer);
    t.Field("charSel", &Tutorial::charSel, FieldMode::Designer);
    t.Field("characterButton", &Tutorial::characterButton, FieldMode::Designer);
    t.Field("characterButtonExtra", &Tutorial::characterButtonExtra, FieldMode::Designer);
    t.Field("characterNotify", &Tutorial::characterNotify, FieldMode::Designer);
    t.Field("weaponButton", &Tutorial::weaponButton, FieldMode::Designer);
    t.Field("weaponButtonExtra", &Tutorial::weaponButtonExtra, FieldMode::Designer);
    t.Field("weaponNotify", &Tutorial::weaponNotify, FieldMode::Designer);
    t.Handler("Init", &Tutorial::Init);
    t.Handler("OnSelectCharacters", &Tutorial::OnSelectCharacters);
    t.Handler("OnSelectGears", &Tutorial::OnSelectGears);
}
CW_REGISTER_TYPE(Tutorial)

void Tutorial::Init() {
    if (!IsDone()) ShowTutorial(tutCounter);
}

// The count moves on even when charSel is not set; the showcase is an extra, not a condition of
// the step.
void Tutorial::OnSelectCharacters() {
    if (IsDone()) return;
    if (CharacterSelection* screen = charSel.Get()) screen->ForTurorial();
    ++tutCounter;
}

void Tutorial::OnSelectGears() {
    if (!IsDone()) ++tutCounter;
}

void Tutorial::ShowTutorial(int counter) {
    switch (counter) {
        case 0:
            // Locking everything has to come first: the character button may itself be in
            // allButtons, and its extra in extrasToHide, so the lines below reopen what this call
            // has just closed.
            DeactiveAllButtons();
            SetPressable(characterButton, true);
            SetShown(characterButtonExtra, true);
            SetShown(characterNotify, true);
            SetShown(weaponNotify, false);
            break;
        case 1:
            DeactiveAllButtons();
            SetPressable(weaponButton, true);
            SetShown(weaponButtonExtra, true);
            SetShown(characterNotify, false);
            SetShown(weaponNotify, true);
            break;
        case 2:
            ActiveAllButtons();
            SetShown(characterNotify, false);
            SetShown(weaponNotify, false);
            // From here on IsDone() is true, so this step is applied once and later Init calls
            // leave the buttons as the scene has them.
            PlayerPrefsManager::SetTutorials(PlayerPrefsManager::kYes);
            break;
        default: break;
    }
}

void Tutorial::DeactiveAllButtons() {
    for (const Ref<Button>& b : allButtons) SetPressable(b, false);
    for (const Ref<SceneObject>& o : extrasToHide) SetShown(o, false);
}

void Tutorial::ActiveAllButtons() {
    for (const Ref<Button>& b : allButtons) SetPressable(b, true);
    for (const Ref<SceneObject>& o : extrasToHide) SetShown(o, true);
}

}  // namespace cw
