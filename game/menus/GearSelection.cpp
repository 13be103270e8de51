/*
 * Moves between the gear screen and its neighbours, forwards arrow requests to a gun by index, and
 * answers the reward dialog. TakeMyReference both opens the screen and records where to return, so
 * it normally comes before GoToPreviousScreen.
 */
#include "game/menus/GearSelection.h"

#include "game/level/InfoDialoge.h"
#include "game/menus/Gun.h"
#include "game/menus/MenuSupport.h"
#include "game/menus/TopBarScript.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

// Designer fields: levelSelection, guns, mainMenu, cashDia, topBar, infoDialoge; run time:
// previousScreen.
void GearSelection::Register(TypeBuilder<GearSelection>& t) {
    t.Field("levelSelection", &GearSelection::levelSelection, FieldMode::Designer);
    t.Field("guns", &GearSelection::guns, FieldMode::Designer);
    t.Field("mainMenu", &GearSelection::mainMenu, FieldMode::Designer);
    t.Field("previousScreen", &GearSelection::previousScreen, FieldMode::RunTime);
    t.Field("cashDia", &GearSelection::cashDia, FieldMode::Designer);
    t.Field("topBar", &GearSelection::topBar, FieldMode::Designer);
    t.Field("infoDialoge", &GearSelection::infoDialoge, FieldMode::Designer);
    t.Handler("TakeMyReference", &GearSelection::TakeMyReference);
    t.Handler("GoToPreviousScreen", &GearSelection::GoToPreviousScreen);
    t.Handler("CharacterSelected", &GearSelection::CharacterSelected);
    t.Handler("ShowArrow", &GearSelection::ShowArrow);
    t.Handler("GetFreeCoins", &GearSelection::GetFreeCoins);
    t.Handler("YesLevelSelectReward", &GearSelection::YesLevelSelectReward);
    t.Handler("NoLevelSelectReward", &GearSelection::NoLevelSelectReward);
}
CW_REGISTER_TYPE(GearSelection)

void GearSelection::TakeMyReference(SceneObject* reference) {
    // Unlike the handler of the same name in CharacterSelection, this one also switches screens:
    // it hides level selection and shows its own object.
    previousScreen.Reset(reference);
    SetShown(levelSelection, false);
    GetSceneObject().SetShown(true);
}

void GearSelection::GoToPreviousScreen() {
    GetSceneObject().SetShown(false);
    // The main menu is the fallback when no screen was recorded or the recorded one no longer
    // exists.
    if (SceneObject* back = previousScreen.Get()) back->SetShown(true);
    else SetShown(mainMenu, true);
}

void GearSelection::ShowArrow(int index) {
    // Rejects negative values before the unsigned cast below; an empty list rejects every index.
    if (index < 0 || index >= int(guns.size())) return;
    if (Gun* gun = guns[std::size_t(index)].Get()) gun->ShowGunArrow();
}

void GearSelection::YesLevelSelectReward() {
    PlayerPrefsManager::SetCash(50);
    SetShown(cashDia, false);
    if (InfoDialoge* info = infoDialoge.Get()) info->ShowInformation("You received coins 50 cash");
    // Follows the cash write, so the bar is set up again with the new state.
    if (TopBarScript* bar = topBar.Get()) bar->Initialization();
}

// Only closes the dialog and tells the player; cash and top bar stay as they are.
void GearSelection::NoLevelSelectReward() {
    SetShown(cashDia, false);
    if (InfoDialoge* info = infoDialoge.Get()) info->ShowInformation("No video found! Try again later.");
}

}  // namespace cw
