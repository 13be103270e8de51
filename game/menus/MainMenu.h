// The main menu screen: routes to the other menu screens, offers 50 free cash for a rewarded
// video, opens the store and social links, and quits. When shown it sends a player back from a
// level straight on to the level list ("Next" = 3), refreshes the top bar, asks for a name when
// none was set and applies the stored settings.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace cw {

class GearSelection;
class InfoDialoge;
class Settings;
class TopBarScript;

class MainMenu : public Component {
public:
    static void Register(TypeBuilder<MainMenu>& t);

    // --- designer references ---------------------------------------------------------------
    Ref<AudioSource> buttonAudioSource;
    Ref<SceneObject> mainMenuScreen;  // set to this object before the first frame
    Ref<SceneObject> levelSelection;
    Ref<GearSelection> gearSelection;
    Ref<TopBarScript> topBar;
    Ref<Settings> settings;
    Ref<SceneObject> nameDialouge;
    Ref<SceneObject> cashDia;
    Ref<SceneObject> exitButton;
    Ref<InfoDialoge> infoDialoge;

    // --- link settings -----------------------------------------------------------------------
    // Scheme and host of the store (CROSSWIND_STORE_BASE in the environment wins).
    std::string storeBaseAddress = "https://play.example.com";
    // The maker's developer page identifier on the store.
    std::string developerPageId = "Crosswind Games";
    std::string facebookAddress = "https://www.facebook.com/crosswindsniper";

    // --- handlers ----------------------------------------------------------------------------
    void InitializeName();
    // Opens the gear screen with the main menu as the screen to return to.
    void CharacterSelection();
    void GetFreeCoins();
    void YesMainMenuReward();
    void NoMainMenuReward();
    void Exit();
    void RateUs();
    // The store page of another game, `s` being its application identifier.
    void Promotion(std::string s);
    void MoreGames();
    void FaceBook();
    void ToggleObject(SceneObject* target);
    void OpenURL(std::string val);
    // The game has no game-services sign-in: these do nothing.
    void ShowAchievements() {}
    void ShowLeaderboard() {}

    // --- life cycle --------------------------------------------------------------------------
    void OnEnabled() override;
    void OnFirstFrame() override;
    // Takes back its queued free-cash rewards, so a reward earned elsewhere never reaches it.
    void OnDestroyed() override;

    // The addresses the links open, for the handlers and their tests.
    std::string RateAddress() const;
    std::string PromotionAddress(const std::string& applicationId) const;
    std::string MoreGamesAddress() const;

private:
    void TellWhenNotSaving();
    void Click();
};

}  // namespace cw
