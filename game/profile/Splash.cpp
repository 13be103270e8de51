#include "game/profile/Splash.h"

#include "engine/core/Registry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Shown.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/StoreLinks.h"
#include "game/profile/AimSettings.h"
#include "game/profile/DesktopSettings.h"
#include "game/profile/AccessibilityPrefs.h"
#include "game/profile/PlayerPrefsManager.h"
#include "game/profile/ResolutionStep.h"

namespace cw {

// Designer fields: deleteAllWhenStart (false), startDelay (3), startingScore (100), ads (the ad
// manager's prefab), gdprPanel, loadingScreen, loadingRadial, loadingText, storeBaseAddress
// ("https://play.example.com").
void Splash::Register(TypeBuilder<Splash>& t) {
    t.Field("deleteAllWhenStart", &Splash::deleteAllWhenStart, FieldMode::Designer);
    t.Field("startDelay", &Splash::startDelay, FieldMode::Designer);
    t.Field("startingScore", &Splash::startingScore, FieldMode::Designer);
    t.Field("ads", &Splash::ads, FieldMode::Designer);
    t.Field("gdprPanel", &Splash::gdprPanel, FieldMode::Designer);
    t.Field("loadingScreen", &Splash::loadingScreen, FieldMode::Designer);
    t.Field("loadingRadial", &Splash::loadingRadial, FieldMode::Designer);
    t.Field("loadingText", &Splash::loadingText, FieldMode::Designer);
    t.Field("storeBaseAddress", &Splash::storeBaseAddress, FieldMode::Designer);
    t.Handler("SeeReleventAds", &Splash::SeeReleventAds);
    t.Handler("SeeLessReleventAds", &Splash::SeeLessReleventAds);
    t.Handler("GDPRDone", &Splash::GDPRDone);
    t.Handler("GameLink", &Splash::GameLink);
    t.Handler("GameQuit", &Splash::GameQuit);
}
CW_REGISTER_TYPE(Splash)

// --- boot ---------------------------------------------------------------------------------------

void Splash::OnCreated() {
    Time::SetTimeScale(1.0f);
    if (deleteAllWhenStart) PlayerPrefsManager::DeleteAllData();
    Screen::KeepAwake(true);

    // Only the marker decides: a profile with the marker but missing entries is left alone.
    if (PlayerPrefsManager::GetFirstRun() == 0) WriteFirstRunValues();
    // The desktop draws at the stored resolution step from the start.
    ResolutionStep::Apply(PlayerPrefsManager::GetResolution());
    // And plays with the player's own keys.
    AimSettings::ApplyBindings();
    AccessibilityPrefs::ApplyTextSize();
    // And the volumes, the window and the focus rule the player chose.
    DesktopSettings::Apply();

    if (PlayerPrefsManager::GetIsGDPRSet() == PlayerPrefsManager::kYes) {
        GDPRDone();
    } else {
        SetShown(gdprPanel, true);
        SetShown(loadingScreen, false);
    }

    PlayerPrefsManager::SetNext(0);
}

void Splash::WriteFirstRunValues() const {
    PlayerPrefsManager::DeleteAllData();
    PlayerPrefsManager::SetFirstRun(3);
    PlayerPrefsManager::SetIsGDPRSet(0);
    PlayerPrefsManager::SetAmbientSound(3);
    PlayerPrefsManager::SetAmbientMusic(3);
    PlayerPrefsManager::SetGameDifficulty(1);
    PlayerPrefsManager::SetResolution(2);
    PlayerPrefsManager::SetQuality(0);
    QualitySettings::SetQuality(0, false);
    PlayerPrefsManager::SetTotalEnemyKilled(0);
    PlayerPrefsManager::SetPlayerName("Agent");
    PlayerPrefsManager::SetIsPlayerNameSet(3);
    PlayerPrefsManager::SetLevelsOfStory_One(1);
    PlayerPrefsManager::SetLevelsOfStory_Two(1);
    PlayerPrefsManager::SetTutorials(0);
    PlayerPrefsManager::SetSMap(1);
    PlayerPrefsManager::SetUnlockGun(0, 3);
    PlayerPrefsManager::SetUnlockCharacter(0, 3);
    PlayerPrefsManager::SetUnlockCharacter(4, 3);
    PlayerPrefsManager::SetCurrentlySelectedGun(0);
    PlayerPrefsManager::SetCurrentlySelectedCharacter(0);
    PlayerPrefsManager::SetSensitivity(0.4f);
    PlayerPrefsManager::SetCash(startingScore);
}

// --- consent --------------------------------------------------------------------------------------

void Splash::SeeReleventAds() {
    PlayerPrefsManager::SetGDPRValue(0);
    PlayerPrefsManager::SetIsGDPRSet(3);
    GDPRDone();
}

void Splash::SeeLessReleventAds() {
    PlayerPrefsManager::SetGDPRValue(1);
    PlayerPrefsManager::SetIsGDPRSet(3);
    GDPRDone();
}

void Splash::GDPRDone() {
    if (consentDone) {
        Warn("the consent stage is already over; the menu is loading");
        return;
    }
    consentDone = true;
    SetShown(gdprPanel, false);
    // The ad manager keeps itself across loads and starts the advertising service on its own.
    if (ads.IsValid()) Spawn(ads);
    else Warn("no ad manager template is set; the game runs without adverts");
    SetShown(loadingScreen, true);
    StartRoutine(Method());
}

// --- loading --------------------------------------------------------------------------------------

void Splash::ShowProgress(float progress, const std::string& shown) const {
    if (Image* ring = loadingRadial.Get()) ring->SetFillAmount(progress);
    if (Text* number = loadingText.Get()) number->text = shown;
}

Coroutine Splash::Method() {
    ShowProgress(0.0f, "");
    SetShown(loadingScreen, true);
    co_await WaitGameSeconds{float(startDelay)};
    // The menu scene comes directly after the boot scene in the build list.
    co_await LoadTheLevel(SceneManager::GetActiveSceneBuildIndex() + 1);
}

Coroutine Splash::LoadTheLevel(int a) {
    ao = SceneManager::OpenInBackground(a);
    // Held at 0.9 until the ring has shown its end; then the loaded scene may take over.
    ao->allowSwitch = false;
    while (!ao->IsDone()) {
        const float progress = ao->GetProgress();
        // No percent sign here, unlike the game's other loading screens.
        ShowProgress(progress, std::to_string(int(progress * 100.0f)));
        if (progress == 0.9f) {
            ShowProgress(1.0f, "100");
            ao->allowSwitch = true;
        }
        co_await NextFrame{};
    }
    if (!ao->GetError().empty()) Log::Error("Splash: the menu scene could not be loaded: " + ao->GetError());
}

// --- links ----------------------------------------------------------------------------------------

// The application identifier is plain, but one from the environment may hold anything: the
// store links keep the query well formed whatever it holds.
std::string Splash::StoreDetailsAddress() const {
    return StoreLinks::DetailsPage(storeBaseAddress, Platform::GetApplicationIdentifier());
}

void Splash::GameLink() { Platform::OpenURL(StoreDetailsAddress()); }

void Splash::GameQuit() { Platform::Quit(); }

}  // namespace cw
