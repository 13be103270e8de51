/*
 * Runs one gear screen entry from the stored profile: ownership, cash and the chosen gun are read
 * from PlayerPrefsManager, not kept in the entry. Creation fills in the price and zoom texts and
 * then shows either the buy or the select button, while each enabling refreshes the in-use mark.
 * Buying checks the cash, stores the unlock, takes the price and redraws. Selecting stores the
 * index, has the gear screen's listed entries redo their marks and goes back.
 */
#include "game/menus/Gun.h"

#include "engine/platform/Platform.h"
#include "game/level/GameData.h"
#include "game/level/GunTable.h"
#include "game/menus/GearSelection.h"
#include "game/menus/MenuSupport.h"
#include "game/menus/TopBarScript.h"
#include "game/profile/PlayerPrefsManager.h"

#include <glm/glm.hpp>

#include <cmath>
#include <cstdio>
#include <string>

namespace cw {

namespace {
constexpr float kArrowSeconds = 2.0f;
// The unzoomed view that a scope's magnification is counted against.
constexpr float kHipFieldOfView = 60.0f;
}  // namespace

// Designer fields: gunIndex (0), gearSelection, gameData, topBar, selectButton, buyButton, arrow,
// priceText, needCashDialoge, buttonAudioSource, zoomText, inUseMark. HideArrow is registered for
// its delayed call.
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
    t.Field("zoomText", &Gun::zoomText, FieldMode::Designer);
    t.Field("inUseMark", &Gun::inUseMark, FieldMode::Designer);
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

// Each visit to the screen shows the gun chosen by then.
void Gun::OnEnabled() { ShowInUse(); }

void Gun::ShowInUse() { SetShown(inUseMark, PlayerPrefsManager::GetCurrentlySelectedGun() == gunIndex); }

// Magnification is the ratio of the half-angle tangents: 15 degrees gives 0.577 / 0.132, shown as
// 4.4, and 60 degrees gives 1. Steps must be above 0 degrees, since their tangent is the divisor.
// The order of the list is kept, not sorted.
std::string Gun::MagnificationText(const std::vector<float>& zoomSteps) {
    if (zoomSteps.empty()) return "";
    const float hip = std::tan(glm::radians(kHipFieldOfView) / 2.0f);
    std::string text = "Zoom";
    for (const float fov : zoomSteps) {
        const float times = hip / std::tan(glm::radians(fov) / 2.0f);
        char figure[32];
        // One decimal would turn 9.96 into "10.0", so whole figures start at 9.95, where rounding
        // reaches 10.
        if (times >= 9.95f) std::snprintf(figure, sizeof figure, "%.0f", double(times));
        else std::snprintf(figure, sizeof figure, "%.1f", double(times));
        std::string shown = figure;
        // Turns "2.0" into "2". The length test keeps size() - 2 from wrapping around on a shorter
        // text.
        if (shown.size() > 2 && shown.compare(shown.size() - 2, 2, ".0") == 0) shown.resize(shown.size() - 2);
        text += "  " + shown + "\u00d7";
    }
    return text;
}

// Missing game data gives 0 as well, the same as a missing entry.
int Gun::GetPrice() const {
    if (!gameData) return 0;
    const std::int32_t* price = GameData::EntryAt(gameData->gunPrice, gunIndex);
    return price ? *price : 0;
}

void Gun::Initilization() {
    menus::SetText(priceText, std::to_string(GetPrice()));
    const GunEntry* row = gameData && gameData->guns ? gameData->guns->Find(gunIndex) : nullptr;
    // A gun without a table row passes an empty list, so its label is set to empty text.
    if (zoomText) menus::SetText(zoomText, MagnificationText(row ? row->zoomSteps : std::vector<float>{}));
}

// A stored value other than kYes counts as locked. The price hides together with the buy button.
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
    // CheckForLock reads the unlock back from the profile, so it has to follow SetUnlockGun.
    CheckForLock();
    if (TopBarScript* bar = topBar.Get()) bar->Initialization();
}

void Gun::SelectCharacter() {
    menus::PlayClick(buttonAudioSource);
    // Stored before the loop, because ShowInUse compares each entry with the stored choice: the
    // old gun loses its mark as this one gains it.
    PlayerPrefsManager::SetCurrentlySelectedGun(gunIndex);
    if (GearSelection* screen = gearSelection.Get()) {
        for (const Ref<Gun>& entry : screen->guns)
            if (Gun* g = entry.Get()) g->ShowInUse();
        screen->GoToPreviousScreen();
    }
}

// Grants the gun without looking at its price or touching the cash.
void Gun::UnlockGun() {
    PlayerPrefsManager::SetUnlockGun(gunIndex, PlayerPrefsManager::kYes);
    CheckForLock();
}

void Gun::ShowGunArrow() {
    SetShown(arrow, true);
    // The call is made by name, so the text must match the handler name in Register.
    CallLater("HideArrow", kArrowSeconds);
}

void Gun::HideArrow() { SetShown(arrow, false); }

}  // namespace cw

