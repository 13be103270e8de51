/*
 * Acts as the hub of the menus, through handlers called by name. Each enabling may first swap this
 * screen for the level list, then refreshes the top bar, name prompt, settings and not-saving
 * notice. Free cash takes two steps over the shared AdsManager: GetFreeCoins queues
 * YesMainMenuReward and starts the video, and the queued handler pays out later. The link handlers
 * pass Platform an address that is either built by StoreLinks or used as given.
 */
#include "game/menus/MainMenu.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"
#include "game/level/InfoDialoge.h"
#include "game/menus/GearSelection.h"
#include "game/menus/MenuSupport.h"
#include "game/menus/Settings.h"
#include "game/profile/StoreLinks.h"
#include "game/menus/TopBarScript.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

namespace {
constexpr int kFreeCash = 50;
// Register, Add and Remove share this one name; if they differed, the queued reward would not
// match its handler.
constexpr const char* kRewardHandler = "YesMainMenuReward";
}  // namespace

// Designer fields: buttonAudioSource, mainMenuScreen, levelSelection, gearSelection, topBar,
// settings, nameDialouge, cashDia, exitButton, infoDialoge; storeBaseAddress
// ("https://play.example.com"), developerPageId ("Crosswind Games"), facebookAddress.
void MainMenu::Register(TypeBuilder<MainMenu>& t) {
    t.Field("buttonAudioSource", &MainMenu::buttonAudioSource, FieldMode::Designer);
    t.Field("mainMenuScreen", &MainMenu::mainMenuScreen, FieldMode::Designer);
    t.Field("levelSelection", &MainMenu::levelSelection, FieldMode::Designer);
    t.Field("gearSelection", &MainMenu::gearSelection, FieldMode::Designer);
    t.Field("topBar", &MainMenu::topBar, FieldMode::Designer);
    t.Field("settings", &MainMenu::settings, FieldMode::Designer);
    t.Field("nameDialouge", &MainMenu::nameDialouge, FieldMode::Designer);
    t.Field("cashDia", &MainMenu::cashDia, FieldMode::Designer);
    t.Field("exitButton", &MainMenu::exitButton, FieldMode::Designer);
    t.Field("infoDialoge", &MainMenu::infoDialoge, FieldMode::Designer);
    t.Field("storeBaseAddress", &MainMenu::storeBaseAddress, FieldMode::Designer);
    t.Field("developerPageId", &MainMenu::developerPageId, FieldMode::Designer);
    t.Field("facebookAddress", &MainMenu::facebookAddress, FieldMode::Designer);
    t.Handler("InitializeName", &MainMenu::InitializeName);
    t.Handler("CharacterSelection", &MainMenu::CharacterSelection);
    t.Handler("GetFreeCoins", &MainMenu::GetFreeCoins);
    t.Handler(kRewardHandler, &MainMenu::YesMainMenuReward);
    t.Handler("NoMainMenuReward", &MainMenu::NoMainMenuReward);
    t.Handler("Exit", &MainMenu::Exit);
    t.Handler("RateUs", &MainMenu::RateUs);
    t.Handler("Promotion", &MainMenu::Promotion);
    t.Handler("MoreGames", &MainMenu::MoreGames);
    t.Handler("FaceBook", &MainMenu::FaceBook);
    t.Handler("ToggleObject", &MainMenu::ToggleObject);
    t.Handler("OpenURL", &MainMenu::OpenURL);
    t.Handler("ShowAchievements", &MainMenu::ShowAchievements);
    t.Handler("ShowLeaderboard", &MainMenu::ShowLeaderboard);
}
CW_REGISTER_TYPE(MainMenu)

void MainMenu::Click() { menus::PlayClick(buttonAudioSource); }

// --- opening ------------------------------------------------------------------------------------

void MainMenu::OnEnabled() {
    if (PlayerPrefsManager::GetNext() == PlayerPrefsManager::kYes) {
        // Cleared at once, so the jump happens a single time and the next opening shows the menu
        // itself.
        PlayerPrefsManager::SetNext(0);
        SetShown(mainMenuScreen, false);
        if (GearSelection* gear = gearSelection.Get()) gear->GetSceneObject().SetShown(false);
        SetShown(levelSelection, true);
    }
    // Nothing returns early above, so these steps run even when the level list has just taken
    // over.
    if (TopBarScript* bar = topBar.Get()) bar->Initialization();
    InitializeName();
    SetShown(exitButton, true);
    if (Settings* s = settings.Get()) s->Initialization();
    TellWhenNotSaving();
}

// Said where the player looks first, once a run: a full disk or a read-only folder must not
// cost him a session's progress without his knowing.
void MainMenu::TellWhenNotSaving() {
    InfoDialoge* info = infoDialoge.Get();
    // Checked before the notice is taken: without a dialog to show it, the notice is left untaken.
    // An empty notice means there is nothing to tell.
    if (!info) return;
    if (const std::string notice = PlayerPrefsManager::TakeNotSavingNotice(); !notice.empty()) {
        Log::Warning("MainMenu: " + notice);
        info->ShowInformation(notice);
    }
}

// Replaces the designer's reference, so from then on CharacterSelection hides this object and
// names it as the screen to return to.
void MainMenu::OnFirstFrame() { mainMenuScreen.Reset(&GetSceneObject()); }

// Only ever shows the dialog; when a name is already set it leaves the dialog as it is.
void MainMenu::InitializeName() {
    if (PlayerPrefsManager::GetIsPlayerNameSet() != PlayerPrefsManager::kYes) SetShown(nameDialouge, true);
}

void MainMenu::CharacterSelection() {
    // The whole switch depends on the gear screen being there; without one the main menu stays up
    // rather than leaving the player with no screen.
    if (GearSelection* gear = gearSelection.Get()) {
        gear->TakeMyReference(mainMenuScreen.Get());
        SetShown(mainMenuScreen, false);
        gear->GetSceneObject().SetShown(true);
    }
}

// --- free cash ----------------------------------------------------------------------------------

void MainMenu::GetFreeCoins() {
    Click();
    AdsManager* ads = AdsManager::instance.Get();
    // No ads manager, or one whose adapter is not ready, is answered like a missing video: the
    // cash dialog closes and the message shows.
    if (!ads || !ads->isAdapterReady) {
        NoMainMenuReward();
        return;
    }
    // Queued before the video starts, so the handler is in place however soon the success is
    // reported. Each press that gets this far adds an entry.
    ads->rewardedSuccess.Add(*this, kRewardHandler);
    ads->ShowRewardedAd();
}

void MainMenu::YesMainMenuReward() {
    // Takes off the entry that GetFreeCoins queued, so a later rewarded video does not pay out
    // here again on its account.
    if (AdsManager* ads = AdsManager::instance.Get()) ads->rewardedSuccess.Remove(*this, kRewardHandler);
    PlayerPrefsManager::SetCash(kFreeCash);
    SetShown(cashDia, false);
    if (InfoDialoge* info = infoDialoge.Get()) info->ShowInformation("You received coins 50 cash");
    // Comes after the cash is stored, so the bar is refreshed with the reward already in the
    // profile.
    if (TopBarScript* bar = topBar.Get()) bar->Initialization();
}

void MainMenu::NoMainMenuReward() {
    SetShown(cashDia, false);
    if (InfoDialoge* info = infoDialoge.Get()) info->ShowInformation("No video found! Try again later.");
}

// Several presses can leave several entries, so Remove is repeated until it finds none: after
// three unrewarded presses it succeeds three times and the fourth call ends the loop. The work is
// all in the condition, hence the empty body.
void MainMenu::OnDestroyed() {
    if (AdsManager* ads = AdsManager::instance.Get())
        while (ads->rewardedSuccess.Remove(*this, kRewardHandler)) {
        }
}

// --- links and quitting -------------------------------------------------------------------------

std::string MainMenu::RateAddress() const {
    // Uses the running game's own identifier, where PromotionAddress takes that of another game;
    // both build the same kind of page.
    return StoreLinks::DetailsPage(storeBaseAddress, Platform::GetApplicationIdentifier());
}

std::string MainMenu::PromotionAddress(const std::string& applicationId) const {
    return StoreLinks::DetailsPage(storeBaseAddress, applicationId);
}

std::string MainMenu::MoreGamesAddress() const { return StoreLinks::DeveloperPage(storeBaseAddress, developerPageId); }

void MainMenu::Exit() {
    Click();
    Platform::Quit();
}

void MainMenu::RateUs() {
    Click();
    Platform::OpenURL(RateAddress());
}

void MainMenu::Promotion(std::string s) {
    Click();
    Platform::OpenURL(PromotionAddress(s));
}

void MainMenu::MoreGames() {
    Click();
    Platform::OpenURL(MoreGamesAddress());
}

void MainMenu::FaceBook() {
    Click();
    // Opened just as the field holds it, with no store base put in front, so the field needs a
    // full address.
    Platform::OpenURL(facebookAddress);
}

void MainMenu::ToggleObject(SceneObject* target) {
    Click();
    // Flips the target's own flag, so a shown panel hides and a hidden one shows. A null target
    // still gets the click sound but changes nothing.
    if (target) target->SetShown(!target->IsActiveFlag());
}

void MainMenu::OpenURL(std::string val) {
    Click();
    // The caller's text is passed on unchanged, so it too must be a complete address.
    Platform::OpenURL(val);
}

}  // namespace cw
