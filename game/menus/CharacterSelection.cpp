/*
 * Keeps one character on show and moves every part of the screen along with it: model, name,
 * camera, price, lock state and stat bars. The shared state is currentCharacterIndex. Enabling the
 * screen loads it from the saved choice, and the browsing handlers change it through
 * ChangeCharacter, so prices, locks and purchases refer to whatever is on show. Buying and
 * choosing write to PlayerPrefsManager, and the lock display is then read back from there.
 * Browsing alone saves nothing. TakeMyReference has to run before leaving if another screen is to
 * reopen.
 */
#include "game/menus/CharacterSelection.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/level/GameData.h"
#include "game/level/InfoDialoge.h"
#include "game/level/TextTyper.h"
#include "game/menus/DragMouseOrbit.h"
#include "game/menus/MenuSupport.h"
#include "game/menus/TopBarScript.h"
#include "game/profile/PlayerPrefsManager.h"

#include <algorithm>
#include <array>
#include <string>

namespace cw {

namespace {

constexpr float kShowcaseSecondsPerCharacter = 1.5f;
// An index into characters, counted from 0, so this is the fifth entry. It has no row in kStats,
// which ends at index 3.
constexpr int kLevelCharacter = 4;
// SelectCharacter refuses that character while the story level is below this: 9 is refused, 10 is
// accepted.
constexpr int kLevelsForLevelCharacter = 10;

// Fill amounts of the accuracy, health, damage and armor bars by character index; characters
// past the table keep the bars of the one shown before.
constexpr std::array<std::array<float, 4>, 4> kStats = {{
    {0.5f, 0.6f, 0.55f, 0.6f},
    {0.6f, 0.7f, 0.65f, 0.7f},
    {0.7f, 0.8f, 0.8f, 0.75f},
    {0.8f, 1.0f, 0.9f, 0.9f},
}};

void SetFill(const Ref<Image>& bar, float amount) {
    if (Image* image = bar.Get()) image->SetFillAmount(amount);
}

// Takes the object rather than the button, so a null object or one without a Button component is
// simply left alone.
void SetInteractable(SceneObject* object, bool value) {
    if (!object) return;
    if (Button* button = object->GetComponent<Button>()) button->interactable = value;
}

}  // namespace

// Designer fields, in order: gameData, topBar, charCamera, charCameraIns, charCameraViewPos,
// characters, charNames, characterPriceText, lockImageOfChar, selectCharacterButton,
// purchaseCharacterButton, rotHand, tutorialGuide, guideText, the four stat bars,
// buttonAudioSource, needCashDialoge, infoDialoge. Run time: cam, currentCharacterIndex,
// previousScreen, charSelectionScreen.
void CharacterSelection::Register(TypeBuilder<CharacterSelection>& t) {
    t.Field("gameData", &CharacterSelection::gameData, FieldMode::Designer);
    t.Field("topBar", &CharacterSelection::topBar, FieldMode::Designer);
    t.Field("charCamera", &CharacterSelection::charCamera, FieldMode::Designer);
    t.Field("charCameraIns", &CharacterSelection::charCameraIns, FieldMode::Designer);
    t.Field("charCameraViewPos", &CharacterSelection::charCameraViewPos, FieldMode::Designer);
    t.Field("cam", &CharacterSelection::cam, FieldMode::RunTime);
    t.Field("characters", &CharacterSelection::characters, FieldMode::Designer);
    t.Field("charNames", &CharacterSelection::charNames, FieldMode::Designer);
    t.Field("currentCharacterIndex", &CharacterSelection::currentCharacterIndex, FieldMode::RunTime);
    t.Field("characterPriceText", &CharacterSelection::characterPriceText, FieldMode::Designer);
    t.Field("lockImageOfChar", &CharacterSelection::lockImageOfChar, FieldMode::Designer);
    t.Field("selectCharacterButton", &CharacterSelection::selectCharacterButton, FieldMode::Designer);
    t.Field("purchaseCharacterButton", &CharacterSelection::purchaseCharacterButton, FieldMode::Designer);
    t.Field("rotHand", &CharacterSelection::rotHand, FieldMode::Designer);
    t.Field("tutorialGuide", &CharacterSelection::tutorialGuide, FieldMode::Designer);
    t.Field("guideText", &CharacterSelection::guideText, FieldMode::Designer);
    t.Field("accuracySlider", &CharacterSelection::accuracySlider, FieldMode::Designer);
    t.Field("HealthSlider", &CharacterSelection::HealthSlider, FieldMode::Designer);
    t.Field("damageSlider", &CharacterSelection::damageSlider, FieldMode::Designer);
    t.Field("armorSlider", &CharacterSelection::armorSlider, FieldMode::Designer);
    t.Field("buttonAudioSource", &CharacterSelection::buttonAudioSource, FieldMode::Designer);
    t.Field("needCashDialoge", &CharacterSelection::needCashDialoge, FieldMode::Designer);
    t.Field("infoDialoge", &CharacterSelection::infoDialoge, FieldMode::Designer);
    t.Field("previousScreen", &CharacterSelection::previousScreen, FieldMode::RunTime);
    t.Field("charSelectionScreen", &CharacterSelection::charSelectionScreen, FieldMode::RunTime);
    // Each string is separate from the method it names, so renaming a method in C++ does not
    // change the name it is registered under.
    t.Handler("TakeMyReference", &CharacterSelection::TakeMyReference);
    t.Handler("NextCharacter", &CharacterSelection::NextCharacter);
    t.Handler("PreviousCharacter", &CharacterSelection::PreviousCharacter);
    t.Handler("SelectCharacterByIndex", &CharacterSelection::SelectCharacterByIndex);
    t.Handler("CheckForLocks", &CharacterSelection::CheckForLocks);
    t.Handler("SelectCharacter", &CharacterSelection::SelectCharacter);
    t.Handler("BuyCharacter", &CharacterSelection::BuyCharacter);
    t.Handler("GoToPreviousScreen", &CharacterSelection::GoToPreviousScreen);
    t.Handler("GetFreeCoins", &CharacterSelection::GetFreeCoins);
    t.Handler("YesCharacterSelectionReward", &CharacterSelection::YesCharacterSelectionReward);
    t.Handler("NoCharacterSelectionReward", &CharacterSelection::NoCharacterSelectionReward);
    t.Handler("AdsOnBackButton", &CharacterSelection::AdsOnBackButton);
    t.Handler("ForTurorial", &CharacterSelection::ForTurorial);
}
CW_REGISTER_TYPE(CharacterSelection)

// --- showing characters -------------------------------------------------------------------------

void CharacterSelection::ShowCharacter(int index, bool shown) {
    // Tested before the cast, since -1 would turn into a huge unsigned index. The two lists are
    // then checked separately, so they may differ in length: with five characters and four names,
    // index 4 still shows its character, without a name.
    if (index < 0) return;
    const auto i = std::size_t(index);
    if (i < characters.size()) SetShown(characters[i], shown);
    if (i < charNames.size()) SetShown(charNames[i], shown);
}

// Goes through both lists in full instead of using the current index, so it also clears objects
// that were left visible in the scene.
void CharacterSelection::HideAllCharacters() {
    for (const Ref<SceneObject>& c : characters) SetShown(c, false);
    for (const Ref<SceneObject>& n : charNames) SetShown(n, false);
}

// Swaps the orbit camera for a new instance at the pose of charCameraIns. Because DragMouseOrbit
// takes its angles from its pose on its first frame, each character starts from the same view,
// whatever drag the previous camera had seen.
void CharacterSelection::ReplaceCamera() {
    if (SceneObject* old = cam.Get()) {
        // Off at once, so two cameras never draw in the same frame; gone at the frame's end.
        old->SetShown(false);
        Destroy(old);
    }
    // Emptied before the early returns below, so that with no valid prefab or a failed spawn
    // GetCamera gives null and not the camera just destroyed.
    cam.Reset();
    if (!charCamera.IsValid()) return;
    // Without a starting object the camera spawns at the origin, unrotated; glm's quaternion
    // constructor takes w first, so (1, 0, 0, 0) is the identity.
    const glm::vec3 position = charCameraIns ? charCameraIns->GetTransform().GetPosition() : glm::vec3(0.0f);
    const glm::quat rotation = charCameraIns ? charCameraIns->GetTransform().GetRotation() : glm::quat(1, 0, 0, 0);
    SceneObject* instance = Spawn(charCamera, position, rotation);
    if (!instance) return;
    cam.Reset(instance);
    // The target lives in the scene, so it is handed over after spawning; until it has one,
    // DragMouseOrbit leaves the camera where it is.
    if (auto* orbit = instance->FindInChildren<DragMouseOrbit>(true)) orbit->SetTarget(charCameraViewPos.Get());
}

// Price of the character on show, not of the saved one. It is 0 when there is no game data or no
// entry for the index.
int CharacterSelection::GetPrice() const {
    if (!gameData) return 0;
    const std::int32_t* price = GameData::EntryAt(gameData->characterPrices, currentCharacterIndex);
    return price ? *price : 0;
}

void CharacterSelection::UpdatePrices() { menus::SetText(characterPriceText, std::to_string(GetPrice())); }

void CharacterSelection::SetCharacterStats(int index) {
    // Returning here leaves all four bars untouched. The columns of a row must stay in the order
    // of the four calls below.
    if (index < 0 || index >= int(kStats.size())) return;
    const auto& row = kStats[std::size_t(index)];
    SetFill(accuracySlider, row[0]);
    SetFill(HealthSlider, row[1]);
    SetFill(damageSlider, row[2]);
    SetFill(armorSlider, row[3]);
}

// The opening counterpart of ChangeCharacter: it takes the index from the saved choice, plays no
// click and hides nothing, so OnEnabled has to hide all characters first.
void CharacterSelection::CharacterInitialization() {
    currentCharacterIndex = PlayerPrefsManager::GetCurrentlySelectedCharacter();
    ShowCharacter(currentCharacterIndex, true);
    ReplaceCamera();
    UpdatePrices();
    SetCharacterStats(currentCharacterIndex);
}

// Reads the ownership of the current character again and sets two opposite groups: lock, purchase
// button and price box for a locked one, the select button for an owned one. Any stored value
// other than kYes counts as locked. Call it after each change of index or ownership.
void CharacterSelection::CheckForLocks() {
    const bool owned = PlayerPrefsManager::GetUnlockCharacter(currentCharacterIndex) == PlayerPrefsManager::kYes;
    SetShown(lockImageOfChar, !owned);
    SetShown(purchaseCharacterButton, !owned);
    // Switches the parent, so the box around the price goes together with its text.
    if (Text* price = characterPriceText.Get())
        if (SceneObject* box = price->GetSceneObject().GetParent()) box->SetShown(!owned);
    SetShown(selectCharacterButton, owned);
}

// The single path for changing character while the screen is open. The old character must be
// hidden before the index is overwritten, because the index is the only record of which one is
// visible. The camera, locks, price and bars follow, as they depend on the new index or belong to
// its view.
void CharacterSelection::ChangeCharacter(int index) {
    menus::PlayClick(buttonAudioSource);
    ShowCharacter(currentCharacterIndex, false);
    currentCharacterIndex = index;
    ShowCharacter(currentCharacterIndex, true);
    ReplaceCamera();
    CheckForLocks();
    UpdatePrices();
    SetCharacterStats(currentCharacterIndex);
}

// Stops at the last character without wrapping: with five characters, index 4 gives min(5, 4) = 4.
// The refresh and click still run there. The inner max keeps the index at 0 when the list is
// empty, where the count minus one would be -1.
void CharacterSelection::NextCharacter() {
    ChangeCharacter(std::min(currentCharacterIndex + 1, std::max(0, CharacterCount() - 1)));
}

// Stops at 0 in the same way; at the first character max(-1, 0) stays 0.
void CharacterSelection::PreviousCharacter() { ChangeCharacter(std::max(currentCharacterIndex - 1, 0)); }

// Unlike the two steps above, this does not clamp, so the caller must pass an index within
// characters.
void CharacterSelection::SelectCharacterByIndex(int i) { ChangeCharacter(i); }

// --- opening and leaving ------------------------------------------------------------------------

void CharacterSelection::OnEnabled() {
    // Order matters: clearing first leaves just the saved character visible, and CheckForLocks
    // needs the index that CharacterInitialization loads.
    HideAllCharacters();
    CharacterInitialization();
    if (TopBarScript* bar = topBar.Get()) bar->Initialization();
    CheckForLocks();
    SetShown(rotHand, true);
}

void CharacterSelection::OnDisabled() { HideAllCharacters(); }

void CharacterSelection::OnFirstFrame() { charSelectionScreen.Reset(&GetSceneObject()); }

// Only remembers the screen to return to; showing and hiding wait until GoToPreviousScreen.
void CharacterSelection::TakeMyReference(SceneObject* reference) { previousScreen.Reset(reference); }

void CharacterSelection::GoToPreviousScreen() {
    // The screen's own object even before its first frame has named it.
    if (charSelectionScreen) charSelectionScreen->SetShown(false);
    else GetSceneObject().SetShown(false);
    SetShown(previousScreen, true);
}

// --- buying and choosing ------------------------------------------------------------------------

void CharacterSelection::BuyCharacter() {
    menus::PlayClick(buttonAudioSource);
    const int price = GetPrice();
    // Having exactly the price is enough: at a price of 500, 500 cash buys and 499 opens the
    // dialog. The early return leaves both ownership and cash unchanged.
    if (PlayerPrefsManager::GetCash() < price) {
        SetShown(needCashDialoge, true);
        Platform::Vibrate();
        return;
    }
    PlayerPrefsManager::SetUnlockCharacter(currentCharacterIndex, PlayerPrefsManager::kYes);
    PlayerPrefsManager::DeductCash(price);
    // Runs after the unlock has been stored, since it reads ownership back to swap the purchase
    // button for the select button. The top bar is likewise refreshed after the deduction.
    CheckForLocks();
    if (TopBarScript* bar = topBar.Get()) bar->Initialization();
}

// Saves the character on show as the one to play, then leaves the screen. Ownership is not tested
// here; CheckForLocks offers the select button only for an owned character. A refusal for level
// keeps the screen open and the saved choice unchanged.
void CharacterSelection::SelectCharacter() {
    menus::PlayClick(buttonAudioSource);
    if (currentCharacterIndex == kLevelCharacter &&
        PlayerPrefsManager::GetCurrentLevelOfStoryOne() < kLevelsForLevelCharacter) {
        if (InfoDialoge* info = infoDialoge.Get())
            info->ShowInformation("You need to Play 10 levels of Story 1 to play with this character.");
        return;
    }
    PlayerPrefsManager::SetCurrentlySelectedCharacter(currentCharacterIndex);
    GoToPreviousScreen();
}

// --- free cash ----------------------------------------------------------------------------------

void CharacterSelection::GetFreeCoins() { menus::PlayClick(buttonAudioSource); }

void CharacterSelection::YesCharacterSelectionReward() {
    PlayerPrefsManager::SetCash(50);
    if (InfoDialoge* info = infoDialoge.Get()) info->ShowInformation("You received coins 50 cash");
    SetShown(needCashDialoge, false);
    // Comes after the cash has been written, so the bar is set up again from the new state.
    if (TopBarScript* bar = topBar.Get()) bar->Initialization();
}

// Closes the same dialog that BuyCharacter opens, but touches no cash and so needs no refresh of
// the top bar.
void CharacterSelection::NoCharacterSelectionReward() {
    SetShown(needCashDialoge, false);
    if (InfoDialoge* info = infoDialoge.Get()) info->ShowInformation("No video found! Try again later.");
}

// --- the showcase -------------------------------------------------------------------------------

void CharacterSelection::ForTurorial() { StartRoutine(showcaseCHaracter()); }

// Locks the buttons, steps through the characters by the same path as browsing, then unlocks them.
// The steps are spread over time: five characters take 5 x 1.5 = 7.5 seconds of game time. Nothing
// is bought or saved on the way.
Coroutine CharacterSelection::showcaseCHaracter() {
    std::vector<Ref<Button>> locked;
    for (Button* button : World::Current().FindAll<Button>()) {
        button->interactable = false;
        locked.emplace_back(button);
    }
    // Set by reference as well, so this button does not depend on having been found by the sweep
    // above.
    SetInteractable(purchaseCharacterButton.Get(), false);

    SetShown(tutorialGuide, true);
    if (TextTyper* typer = guideText.Get()) {
        typer->SetEnabled(true);
        typer->StartTexting("Hello " + PlayerPrefsManager::GetPlayerName() + " ! Here you can Select your Character.");
    }
    for (int i = 0; i < CharacterCount(); ++i) {
        SelectCharacterByIndex(i);
        co_await WaitGameSeconds{kShowcaseSecondsPerCharacter};
    }
    // The walk ends on the first character, whichever one was on show before; the saved choice
    // stays as it was.
    SelectCharacterByIndex(0);
    SetShown(tutorialGuide, false);
    if (TextTyper* typer = guideText.Get()) typer->Stop();

    // Other code runs during the waits, so each reference is checked again before use.
    for (const Ref<Button>& button : locked)
        if (Button* b = button.Get()) b->interactable = true;
    SetInteractable(purchaseCharacterButton.Get(), true);
}

}  // namespace cw
