// The game's single gateway to the mobile ads service: starts it, keeps one advert of each format
// (banner, interstitial, rewarded video, rewarded interstitial, app-open), loads and shows them
// when the screens ask, and runs the screens' success actions when a rewarded video's reward has
// been earned. One long-lived instance, created by the boot scene and kept across scene loads.
//
// Contract for the screens (main thread; reach the manager only through AdsManager::instance and
// skip the call, or show your own "not ready" message, when it is empty):
//   - before offering a rewarded video or the pause screen's interstitial, test isAdapterReady;
//   - to offer a rewarded video: rewardedSuccess.Add(*this, "YourHandler") (a registered handler
//     of your component), then ShowRewardedAd(); the handler begins with
//     rewardedSuccess.Remove(*this, "YourHandler") and then grants the reward. An action whose
//     screen has gone by the time the reward arrives is dropped and never runs;
//   - banners: RequestBannerAd() when play starts or resumes, DestroyBannerAd() on pause and at the
//     level's end; the banner shows itself once loaded;
//   - interstitial: ShowInterstitialAd().
// Everything the manager does is written to the debug log; it never speaks to the player.
#pragma once

#include <any>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/RegistryFwd.h"
#include "engine/core/WorldSlot.h"
#include "engine/services/AdEvent.h"
#include "engine/services/AdsTypes.h"
#include "game/ads/AdHandle.h"
#include "game/ads/AtomicBoolCodec.h"
#include "game/ads/RewardedSuccessList.h"
#include "game/ads/RewardedVideoType.h"

namespace cw {

class MainThreadDispatcher;

class AppOpenAd;
class Banner;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
struct InitializationStatus;

class AdsManager : public Component {
public:
    // What the ads worker's reports reach the manager by. Set on the main thread when the
    // manager awakes, before it asks the service for anything.
    struct WorkerLink {
        std::mutex mutex;
        AdsManager* manager = nullptr;
        Ref<AdsManager> self;                        // what the posted steps reach it by
        MainThreadDispatcher* dispatcher = nullptr;  // its world's main-thread queue
    };

    enum class AdMode { TestMode = 0, LiveMode = 1 };

    // Constants of the manager. The identifiers are the desktop stand-in's; a phone build puts the
    // network's own sample app-open unit and its test device here.
    static constexpr const char* kAppOpenAdUnitId = "crosswind-sample-app-open";
    static constexpr const char* kRequestKeyword = "sniper-shooting-game";
    static constexpr const char* kSimulatorDevice = "SIMULATOR";
    static constexpr const char* kTestDeviceId = "crosswind-desktop-test-device";

    static void Register(TypeBuilder<AdsManager>& t);

    AdsManager();
    ~AdsManager() override;

    // ---- state the screens use -----------------------------------------------------------

    // The registered manager; empty before the boot scene has made one.
    static inline WorldSlot<Ref<AdsManager>> instance;
    // What to run when the player earns a rewarded video's reward.
    RewardedSuccessList rewardedSuccess;

    RewardedVideoType GetRewardedVideoType() const { return _rewardedVideoType; }
    void SetRewardedVideoType(RewardedVideoType type) { _rewardedVideoType = type; }

    // ---- designer settings ---------------------------------------------------------------

    AdMode adMode = AdMode::TestMode;
    // Set when the manager is created: adMode is TestMode. Nothing behaves differently by it.
    bool testMode = false;
    // The Android build reads only the android identifiers; the ios ones are kept for the other
    // phone platform.
    std::string androidBannerId;
    std::string androidInterstitialId;
    std::string androidRewardInterstitialId;
    std::string androidRewardVideoId;
    std::string iosBannerId;
    std::string iosInterstitialId;
    std::string iosRewardInterstitialId;
    std::string iosRewardVideoId;

    // ---- the adverts held ----------------------------------------------------------------

    // Stored and cleared by the service's worker thread, hence the locked handles.
    AdHandle<AppOpenAd> appOpenAd;
    // Main thread only.
    std::shared_ptr<Banner> bannerView;
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardedAd> rewardedAd;
    AdHandle<RewardedInterstitialAd> rewardedInterstitialAd;
    // From the app-open advert's "presented" report until its "dismissed" or "failed" one.
    std::atomic<bool> isShowingAppOpenAd{false};

    // ---- event lists, shared by the banner, the interstitial and the rewarded video -------

    Event OnAdLoadedEvent;
    Event OnAdFailedToLoadEvent;
    Event OnAdOpeningEvent;
    Event OnAdFailedToShowEvent;  // rewarded video only
    Event OnUserEarnedRewardEvent;
    Event OnAdClosedEvent;

    // Whether rewarded videos (and the pause screen's interstitial) may be offered: set by the
    // service's start-up report to whether the last adapter of its status map is ready.
    std::atomic<bool> isAdapterReady{false};

    // ---- engine hooks --------------------------------------------------------------------

    // Registers the shared instance (a second manager destroys its own object instead), sets
    // testMode and keeps the object across scene loads.
    void OnCreated() override;
    // Adds OnUserEarnedReward as a listener of OnUserEarnedRewardEvent (once per enabling).
    void OnEnabled() override;
    // Configures and starts the ads service; nothing is requested until it reports back.
    void OnFirstFrame() override;
    // On resume, ShowAppOpenAd(); on pause nothing.
    void OnAppPaused(bool paused) override;

    // ---- public handlers -----------------------------------------------------------------

    // Runs every success action once, in order, then empties the list.
    void OnUserEarnedReward();

    void ShowBanner();
    void RequestBannerAd();
    void DestroyBannerAd();
    void HideBannerAd();

    void RequestAndLoadInterstitialAd();
    // Shows it when loaded, else logs; either way reloads 2 s of game time later.
    void ShowInterstitialAd();
    void DestroyInterstitialAd();

    void RequestAndLoadRewardedAd();
    // Shows the held video (loaded or not), else logs; either way reloads 2 s of game time later.
    void ShowRewardedAd();

    void RequestAndLoadRewardedInterstitialAd();
    // Its reward is only logged: the success actions do not run.
    void ShowRewardedInterstitialAd();
    void RequestAndLoadAppOpenAd();
    // Shows the held app-open advert unless one is on screen; nothing is reloaded afterwards.
    void ShowAppOpenAd();
    void OpenAdInspector();
    void ShowMediationTestSuite();
    // The mediation test suite's dismissal (which the desktop service never reports); bindable
    // without arguments too.
    void HandleMediationTestSuiteDismissed(const Object* sender, const std::any& args);
    void HandleMediationTestSuiteDismissed();

private:
    // What the service's worker thread may reach of the manager. Cleared when the manager goes,
    // so a report arriving late finds nothing instead of a destroyed component.

    // On the worker thread, at once: the adapter walk; the rest is posted to the main thread.
    void HandleInitCompleteAction(const InitializationStatus& status);
    AdRequest CreateAdRequest() const;
    // Posts each report of `source` to the main thread, there raising `target`.
    template <class... Args>
    void Forward(AdEvent<Args...>& source, Event AdsManager::*target);
    // Forwards every (advert event accessor, designer event) row of `table` for `ad`.
    template <class Ad, class Table>
    void ForwardAll(Ad& ad, const Table& table);
    // On the worker thread: runs `step` on the manager if it is still there.
    template <class F>
    static void AtOnce(const std::shared_ptr<WorkerLink>& link, F&& step);

    RewardedVideoType _rewardedVideoType = RewardedVideoType::None;
    std::shared_ptr<WorkerLink> link;
};

template <>
struct EnumNames<AdsManager::AdMode> {
    static constexpr std::array<const char*, 2> names = {"TestMode", "LiveMode"};
};

}  // namespace cw
