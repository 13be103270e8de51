// The character screen: one 3D character on show at a time with its name, price, lock and four
// stat bars, an orbit camera around it, buying with cash and choosing the character to play.
// The tutorial starts a showcase that walks through every character.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <vector>

namespace cw {

class GameData;
class InfoDialoge;
class TextTyper;
class TopBarScript;

class CharacterSelection : public Component {
public:
    static void Register(TypeBuilder<CharacterSelection>& t);

    // --- designer references, in the designer's order ---------------------------------------
    std::shared_ptr<GameData> gameData;
    Ref<TopBarScript> topBar;
    Prefab charCamera;                // carries a DragMouseOrbit
    Ref<SceneObject> charCameraIns;   // where each camera instance starts
    Ref<SceneObject> charCameraViewPos;  // what the camera orbits
    std::vector<Ref<SceneObject>> characters;
    std::vector<Ref<SceneObject>> charNames;
    Ref<Text> characterPriceText;  // its parent is the price box
    Ref<SceneObject> lockImageOfChar;
    Ref<SceneObject> selectCharacterButton;
    Ref<SceneObject> purchaseCharacterButton;
    Ref<SceneObject> rotHand;
    Ref<SceneObject> tutorialGuide;
    Ref<TextTyper> guideText;
    Ref<Image> accuracySlider;
    Ref<Image> HealthSlider;
    Ref<Image> damageSlider;
    Ref<Image> armorSlider;
    Ref<AudioSource> buttonAudioSource;
    Ref<SceneObject> needCashDialoge;
    Ref<InfoDialoge> infoDialoge;

    // --- handlers ----------------------------------------------------------------------------
    void TakeMyReference(SceneObject* reference);
    void NextCharacter();
    void PreviousCharacter();
    void SelectCharacterByIndex(int i);
    void CheckForLocks();
    void SelectCharacter();
    void BuyCharacter();
    void GoToPreviousScreen();
    void GetFreeCoins();
    void YesCharacterSelectionReward();
    void NoCharacterSelectionReward();
    void AdsOnBackButton() {}
    void ForTurorial();

    // --- life cycle --------------------------------------------------------------------------
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

    int GetCurrentCharacterIndex() const { return currentCharacterIndex; }
    SceneObject* GetCamera() const { return cam.Get(); }

private:
    void HideAllCharacters();
    void ShowCharacter(int index, bool shown);
    void CharacterInitialization();
    void ReplaceCamera();
    void UpdatePrices();
    void SetCharacterStats(int index);
    void ChangeCharacter(int index);
    int CharacterCount() const { return int(characters.size()); }
    int GetPrice() const;
    Coroutine showcaseCHaracter();

    Ref<SceneObject> cam;
    std::int32_t currentCharacterIndex = 0;
    Ref<SceneObject> previousScreen;
    Ref<SceneObject> charSelectionScreen;
};

}  // namespace cw
