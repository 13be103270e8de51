// The gear screen: the gun entries to buy and choose, and the way back to the screen that
// opened it (the main menu when none was given).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace cw {

class Gun;
class InfoDialoge;
class TopBarScript;

class GearSelection : public Component {
public:
    static void Register(TypeBuilder<GearSelection>& t);

    Ref<SceneObject> levelSelection;
    std::vector<Ref<Gun>> guns;
    Ref<SceneObject> mainMenu;
    Ref<SceneObject> cashDia;
    Ref<TopBarScript> topBar;
    Ref<InfoDialoge> infoDialoge;

    // Opens the screen, remembering `reference` as the screen to return to.
    void TakeMyReference(SceneObject* reference);
    void GoToPreviousScreen();
    void CharacterSelected() { GoToPreviousScreen(); }
    void ShowArrow(int index);
    // The screen shows no advert: its free-cash entry does nothing.
    void GetFreeCoins() {}
    void YesLevelSelectReward();
    void NoLevelSelectReward();

    SceneObject* GetPreviousScreen() const { return previousScreen.Get(); }

private:
    Ref<SceneObject> previousScreen;
};

}  // namespace cw
