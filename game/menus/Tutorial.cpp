/*
 * Leads a new player through the menu by locking its buttons step by step. Init draws the step
 * held in tutCounter, and the two OnSelect handlers only advance that counter, so the menu changes
 * when Init is next called. A flag in the profile ends the tour: once it is set, Init and both
 * handlers do nothing. The counter itself is not written to the profile here, so a tour broken off
 * before its last step starts over with a new component.
 */
#include "game/menus/Tutorial.h"

#include "game/menus/CharacterSelection.h"
#include "game/menus/MenuSupport.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

namespace {

bool IsDone() { return PlayerPrefsManager::GetTutorials() == PlayerPrefsManager::kYes; }

void SetPressable(const Ref<Button>& button, bool value) {
    if (Button* b = button.Get()) b->interactable = value;
}

}  // namespace

// Designer fields: allButtons, extrasToHide, charSel, characterButton, characterButtonExtra,
// characterNotify, weaponButton, weaponButtonExtra, weaponNotify; run time: tutCounter (0).
void Tutorial::Register(TypeBuilder<Tutorial>& t) {
    t.Field("tutCounter", &Tutorial::tutCounter);
    t.Field("allButtons", &Tutorial::allButtons);
    t.Field("extrasToHide", &Tutorial::extrasToHide);
    t.Field("charSel", &Tutorial::charSel);
    t.Field("characterButton", &Tutorial::characterButton);
    t.Field("characterButtonExtra", &Tutorial::characterButtonExtra);
    t.Field("characterNotify", &Tutorial::characterNotify);
    t.Field("weaponButton", &Tutorial::weaponButton);
    t.Field("weaponButtonExtra", &Tutorial::weaponButtonExtra);
    t.Field("weaponNotify", &Tutorial::weaponNotify);
    t.Handler("Init", &Tutorial::Init);
    t.Handler("OnSelectCharacters", &Tutorial::OnSelectCharacters);
    t.Handler("OnSelectGears", &Tutorial::OnSelectGears);
}
CW_REGISTER_TYPE(Tutorial)

void Tutorial::Init() {
    if (!IsDone()) ShowTutorial(tutCounter);
}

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
            // Everything is locked and hidden first and this step's button opened afterwards; in
            // the reverse order DeactiveAllButtons would lock it again if it is in allButtons.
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
            // Written as soon as step 2 is drawn, with no further press needed; from then on
            // IsDone is true and the steps above are not drawn again.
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
