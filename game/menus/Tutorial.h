// The first-start tour of the main menu: first only the character button can be pressed, then
// only the weapon button, then everything is unlocked and the tour is marked done for good.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

#include <vector>

namespace cw {

class CharacterSelection;

class Tutorial : public Component {
public:
    static void Register(TypeBuilder<Tutorial>& t);

    std::vector<Ref<Button>> allButtons;
    std::vector<Ref<SceneObject>> extrasToHide;
    Ref<CharacterSelection> charSel;
    Ref<Button> characterButton;
    Ref<SceneObject> characterButtonExtra;
    Ref<SceneObject> characterNotify;
    Ref<Button> weaponButton;
    Ref<SceneObject> weaponButtonExtra;
    Ref<SceneObject> weaponNotify;

    // Shows the current step unless the tour is done ("SwipeTut" = 3).
    void Init();
    // The player went to the character screen: the showcase runs and the tour moves on.
    void OnSelectCharacters();
    // The player went to the gear screen: the tour moves on.
    void OnSelectGears();

    int GetStep() const { return tutCounter; }

private:
    void ShowTutorial(int counter);
    void DeactiveAllButtons();
    void ActiveAllButtons();

    int tutCounter = 0;
};

}  // namespace cw
