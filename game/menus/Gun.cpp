#include "game/menus/Gun.h"

#include "engine/platform/Platform.h"
#include "game/level/GameData.h"
#include "game/menus/GearSelection.h"
#include "game/menus/MenuSupport.h"
#include "game/menus/TopBarScript.h"
#include "game/profile/PlayerPrefsManager.h"

#include <string>

namespace cw {

namespace {
constexpr float kArrowSeconds = 2.0f;
}  // namespace

// Designer fields: gunIndex (0), gearSelection, gameData, topBar, selectButton, buyButton, arrow,
// priceText, needCashDialoge, buttonAudioSource. HideArrow is registered for its delayed call.
void Gun::Register(TypeBuilder<Gun>& t) {
    t.Field("gunIndex", &Gun::gunIndex, FieldMode::Designer);
    t.Field("gearSelection", &Gun::gearSelection, FieldMode::Designer);
    t.Field("gameData", &Gun::gameData, FieldMode::Designer);
    t.Field("topBar", &Gun::topBar, FieldMode::Designer);
    t.Field("selectButton", &Gun::selectButton, FieldMode::Designer);
    t.Field("buyButton", &Gun::buyButton, FieldMode::Designer);
    t.Field("arrow", &Gun::arrow, FieldMode::Designer);
    t.Field("priceText", &Gun::priceText, FieldMode::Designer);
    t.Field("needCashDialoge", &Gun::needCashDialoge, FieldMode::Designer);
    t.Field("buttonAudioSource", &Gun::buttonAudioSource, FieldMode::Designer);
    t.Handler("CheckForLock", &Gun::CheckForLock);
    t.Handler("SelectCharacter", &Gun::SelectCharacter);
    t.Handler("BuyCharacter", &Gun::BuyCharacter);
    t.Handler("UnlockGun", &Gun::UnlockGun);
    t.Handler("ShowGunArrow", &Gun::ShowGunArrow);
    t.Handler("HideArrow", &Gun::HideArrow);
}
CW_REGISTER_TYPE(Gun)

void Gun::OnCreated() {
    Initilization();
    CheckForLock();
}

int Gun::GetPrice() const {
    if (!gameData) return 0;
    const std::int32_t* price = GameData::EntryAt(gameData->gunPrice, gunIndex);
    return price ? *price : 0;
}

void Gun::Initilization() { menus::SetText(priceText, std::to_string(GetPrice())); }

void Gun::CheckForLock() {
    const bool owned = PlayerPrefsManager::GetUnlockGun(gunIndex) == PlayerPrefsManager::kYes;
    SetShown(buyButton, !owned);
    if (Text* price = priceText.Get()) price->GetSceneObject().SetShown(!owned);
    SetShown(selectButton, owned);
}

void Gun::BuyCharacter() {
    menus::PlayClick(buttonAudioSource);
    const int price = GetPrice();
    if (PlayerPrefsManager::GetCash() < price) {
        SetShown(needCashDialoge, true);
        Platform::Vibrate();
        return;
    }
    PlayerPrefsManager::SetUnlockGun(gunIndex, PlayerPrefsManager::kYes);
    PlayerPrefsManager::DeductCash(price);
    CheckForLock();
    if (TopBarScript* bar = topBar.Get()) bar->Initialization();
}

void Gun::SelectCharacter() {
    menus::PlayClick(buttonAudioSource);
    PlayerPrefsManager::SetCurrentlySelectedGun(gunIndex);
    if (GearSelection* screen = gearSelection.Get()) screen->GoToPreviousScreen();
}

void Gun::UnlockGun() {
    PlayerPrefsManager::SetUnlockGun(gunIndex, PlayerPrefsManager::kYes);
    CheckForLock();
}

void Gun::ShowGunArrow() {
    SetShown(arrow, true);
    CallLater("HideArrow", kArrowSeconds);
}

void Gun::HideArrow() { SetShown(arrow, false); }

}  // namespace cw

