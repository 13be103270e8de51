// The boot scene's component: prepares the device and the profile, writes the first-run values on
// a fresh install, asks once for advertising consent, creates the ad manager, then loads the menu
// scene behind a loading screen with a progress ring.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/RegistryFwd.h"
#include "engine/scene/Prefab.h"

#include <memory>
#include <string>

namespace cw {

class SceneLoad;
class SceneObject;
class Image;
class Text;

class Splash : public Component {
public:
    static void Register(TypeBuilder<Splash>& t);

    // --- designer settings -------------------------------------------------------------------
    bool deleteAllWhenStart = false;
    int startDelay = 3;
    int startingScore = 100;
    Prefab ads;
    Ref<SceneObject> gdprPanel;
    Ref<SceneObject> loadingScreen;
    Ref<Image> loadingRadial;
    Ref<Text> loadingText;
    // Scheme and host of the app store; the details page path is added by GameLink. The
    // environment variable CROSSWIND_STORE_BASE, when set, wins (staging builds).
    std::string storeBaseAddress = "https://play.example.com";

    // The load in progress, set by LoadTheLevel.
    std::shared_ptr<SceneLoad> ao;

    // --- life cycle --------------------------------------------------------------------------
    // The boot steps; they run once, when the boot scene is created.
    void OnCreated() override;

    // --- handlers ----------------------------------------------------------------------------
    void SeeReleventAds();
    void SeeLessReleventAds();
    // Ends the consent stage: creates the ad manager and starts the loading routine. Once only:
    // a second load would be held at 0.9 for ever and hold up every later one behind it.
    void GDPRDone();
    void GameLink();
    void GameQuit();

    // --- routines ----------------------------------------------------------------------------
    // Shows an empty loading screen, waits startDelay seconds, then loads the next scene.
    Coroutine Method();
    // Loads the scene with build index `a`, showing its progress until it takes over.
    Coroutine LoadTheLevel(int a);

    // The address GameLink opens: base + "/store/apps/details?id=" + application identifier.
    std::string StoreDetailsAddress() const;

private:
    bool consentDone = false;

    void WriteFirstRunValues() const;
    void ShowProgress(float progress, const std::string& shown) const;
};

}  // namespace cw
