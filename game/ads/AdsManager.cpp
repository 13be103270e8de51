/*
 * Requests and shows the game's adverts and turns the ads service's reports into event lists, log
 * lines and success actions. Those reports can arrive on a worker thread, so the callbacks handed
 * to the service hold the shared WorkerLink instead of the manager itself. What must change at
 * once goes through AtOnce, under the link's mutex; everything else is queued for the main thread
 * by PostTo or PostLog. Start-up runs from the constructor through OnCreated and OnFirstFrame to
 * HandleInitCompleteAction, which queues the first interstitial and rewarded video requests. An
 * earned reward passes from Forward to OnUserEarnedRewardEvent, then through the listener added in
 * OnEnabled to rewardedSuccess.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/Registry.h"

#include <charconv>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/services/AdsService.h"
#include "engine/services/AppOpenAd.h"
#include "engine/services/Banner.h"
#include "engine/services/InterstitialAd.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/services/RewardedAd.h"
#include "engine/services/RewardedInterstitialAd.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {
namespace {

// Game seconds between a show call and the next request, for the interstitial and the rewarded
// video alike: a show at game second 10 asks for the replacement at 12.
constexpr float kReloadDelaySeconds = 2.0f;

// Runs `step` on the manager's main thread during the next frame, if the manager is still there
// then. The worker calls this: the queue is the one the manager's world drains, taken when the
// manager was made, never whichever world happens to be current.
void PostTo(const std::shared_ptr<AdsManager::WorkerLink>& link, std::function<void(AdsManager&)> step) {
    // The Ref is copied now but looked up only when the step runs, so a manager destroyed in
    // between turns the step into nothing. Both self and dispatcher are read here without the
    // link's mutex, which is why OnCreated must fill them before the service is asked for
    // anything.
    link->dispatcher->Post([manager = link->self, step = std::move(step)] {
        if (AdsManager* m = manager.Get()) step(*m);
    });
}

// Needs the queue but not the manager: a line already posted is still written when the manager has
// gone before the queue is drained.
void PostLog(const std::shared_ptr<AdsManager::WorkerLink>& link, std::string line) {
    link->dispatcher->Post([line = std::move(line)] { Log::Info(line); });
}

// A double as the log writes it: the shortest text that reads back the same ("10", "2.5").
std::string NumberText(double value) {
    // The shortest form of a double takes at most 24 characters, so 64 cannot run out and the
    // error code needs no test.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero; the text ends at result.ptr.
    return std::string(buffer, result.ptr);
}

}  // namespace

// Designer fields: adMode (TestMode), androidBannerId, androidInterstitialId,
// androidRewardInterstitialId, androidRewardVideoId, iosBannerId, iosInterstitialId,
// iosRewardInterstitialId, iosRewardVideoId (all empty), the six event lists OnAdLoadedEvent,
// OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent, OnUserEarnedRewardEvent,
// OnAdClosedEvent. Run-time state (the runner reads and sets it, no file does): instance,
// rewardedVideoType (None), testMode, isShowingAppOpenAd, isAdapterReady (false). Read-only:
// rewardedSuccess, which only the screens change.
void AdsManager::Register(TypeBuilder<AdsManager>& t) {
    t.StaticField("instance", &AdsManager::instance, FieldMode::RunTime);
    t.Field("rewardedSuccess", &AdsManager::rewardedSuccess, FieldMode::ReadOnly);
    t.Field("rewardedVideoType", &AdsManager::_rewardedVideoType, FieldMode::RunTime);
    t.Field("adMode", &AdsManager::adMode, FieldMode::Designer);
    t.Field("testMode", &AdsManager::testMode, FieldMode::RunTime);
    t.Field("androidBannerId", &AdsManager::androidBannerId, FieldMode::Designer);
    t.Field("androidInterstitialId", &AdsManager::androidInterstitialId, FieldMode::Designer);
    t.Field("androidRewardInterstitialId", &AdsManager::androidRewardInterstitialId, FieldMode::Designer);
    t.Field("androidRewardVideoId", &AdsManager::androidRewardVideoId, FieldMode::Designer);
    t.Field("iosBannerId", &AdsManager::iosBannerId, FieldMode::Designer);
    t.Field("iosInterstitialId", &AdsManager::iosInterstitialId, FieldMode::Designer);
    t.Field("iosRewardInterstitialId", &AdsManager::iosRewardInterstitialId, FieldMode::Designer);
    t.Field("iosRewardVideoId", &AdsManager::iosRewardVideoId, FieldMode::Designer);
    t.Field("isShowingAppOpenAd", &AdsManager::isShowingAppOpenAd, FieldMode::RunTime);
    t.Field("OnAdLoadedEvent", &AdsManager::OnAdLoadedEvent, FieldMode::Designer);
    t.Field("OnAdFailedToLoadEvent", &AdsManager::OnAdFailedToLoadEvent, FieldMode::Designer);
    t.Field("OnAdOpeningEvent", &AdsManager::OnAdOpeningEvent, FieldMode::Designer);
    t.Field("OnAdFailedToShowEvent", &AdsManager::OnAdFailedToShowEvent, FieldMode::Designer);
    t.Field("OnUserEarnedRewardEvent", &AdsManager::OnUserEarnedRewardEvent, FieldMode::Designer);
    t.Field("OnAdClosedEvent", &AdsManager::OnAdClosedEvent, FieldMode::Designer);
    t.Field("isAdapterReady", &AdsManager::isAdapterReady, FieldMode::RunTime);

    // Handlers are known by these strings. ShowInterstitialAd and ShowRewardedAd pass two of them
    // to CallLater, so renaming a request handler means changing the string there too.
    t.Handler("OnUserEarnedReward", &AdsManager::OnUserEarnedReward);
    t.Handler("ShowBanner", &AdsManager::ShowBanner);
    t.Handler("RequestBannerAd", &AdsManager::RequestBannerAd);
    t.Handler("DestroyBannerAd", &AdsManager::DestroyBannerAd);
    t.Handler("HideBannerAd", &AdsManager::HideBannerAd);
    t.Handler("RequestAndLoadInterstitialAd", &AdsManager::RequestAndLoadInterstitialAd);
    t.Handler("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
    t.Handler("DestroyInterstitialAd", &AdsManager::DestroyInterstitialAd);
    t.Handler("RequestAndLoadRewardedAd", &AdsManager::RequestAndLoadRewardedAd);
    t.Handler("ShowRewardedAd", &AdsManager::ShowRewardedAd);
    t.Handler("RequestAndLoadRewardedInterstitialAd", &AdsManager::RequestAndLoadRewardedInterstitialAd);
    t.Handler("ShowRewardedInterstitialAd", &AdsManager::ShowRewardedInterstitialAd);
    t.Handler("RequestAndLoadAppOpenAd", &AdsManager::RequestAndLoadAppOpenAd);
    t.Handler("ShowAppOpenAd", &AdsManager::ShowAppOpenAd);
    t.Handler("OpenAdInspector", &AdsManager::OpenAdInspector);
    t.Handler("ShowMediationTestSuite", &AdsManager::ShowMediationTestSuite);
    // The name has two overloads, so the cast is needed to pick the one without arguments.
    t.Handler("HandleMediationTestSuiteDismissed",
              static_cast<void (AdsManager::*)()>(&AdsManager::HandleMediationTestSuiteDismissed));
}

// The link exists from construction on, but its self and dispatcher stay empty until OnCreated, so
// PostTo and PostLog must not be used before then.
AdsManager::AdsManager() : link(std::make_shared<WorkerLink>()) { link->manager = this; }

// Taking the mutex makes destruction wait for an AtOnce step still running on the worker thread.
// This body runs before the members are destroyed, so such a step still finds them whole, and
// later reports find a null manager. Callbacks that hold the link keep it, and its mutex, alive
// beyond the manager.
AdsManager::~AdsManager() {
    std::lock_guard lock(link->mutex);
    link->manager = nullptr;
}

// The step runs with the mutex held, so the manager cannot be destroyed halfway through it. The
// mutex is not recursive: a step must neither call AtOnce on the same link nor destroy the
// manager, or it would deadlock. Since the step has finished when this returns, it may capture the
// caller's locals by reference.
template <class F>
void AdsManager::AtOnce(const std::shared_ptr<WorkerLink>& link, F&& step) {
    std::lock_guard lock(link->mutex);
    if (link->manager) step(*link->manager);
}

// The report's arguments are dropped, because the event lists are raised without any. The target
// is a pointer to member, applied only once the main thread has found the manager again, so the
// subscription holds no address inside the manager.
template <class... Args>
void AdsManager::Forward(AdEvent<Args...>& source, Event AdsManager::*target) {
    source += [link = link, target](Args...) {
        PostTo(link, [target](AdsManager& m) { (m.*target).Raise(); });
    };
}

// Each row pairs an accessor of the advert with an event list of the manager. The fold calls
// Forward once per row, in table order: four subscriptions for a banner or an interstitial, six
// for a rewarded video.
template <class Ad, class Table>
void AdsManager::ForwardAll(Ad& ad, const Table& table) {
    std::apply([&](const auto&... row) { (Forward((ad.*row.first)(), row.second), ...); }, table);
}

namespace {

// Which of a format's reports raise which of the manager's event lists.
template <class Ad>
constexpr auto kLoadAndShowForwards = std::make_tuple(std::pair{&Ad::OnAdLoaded, &AdsManager::OnAdLoadedEvent},
                                                      std::pair{&Ad::OnAdFailedToLoad, &AdsManager::OnAdFailedToLoadEvent},
                                                      std::pair{&Ad::OnAdOpening, &AdsManager::OnAdOpeningEvent},
                                                      std::pair{&Ad::OnAdClosed, &AdsManager::OnAdClosedEvent});
// The rewarded video also reports a failed show and the reward.
const auto kRewardedForwards = std::tuple_cat(
    kLoadAndShowForwards<RewardedAd>,
    std::make_tuple(std::pair{&RewardedAd::OnAdFailedToShow, &AdsManager::OnAdFailedToShowEvent},
                    std::pair{&RewardedAd::OnUserEarnedReward, &AdsManager::OnUserEarnedRewardEvent}));

}  // namespace

// ==== life cycle ============================================================================

void AdsManager::OnCreated() {
    World& world = World::Current();
    // Filled for a duplicate manager as well, before the instance check, so the link is complete
    // whichever way that check goes.
    link->self = Ref<AdsManager>(this);
    link->dispatcher = &world.GetDispatcher();
    AdsManager* registered = instance.Get();
    // Three cases let this manager take the slot: it is empty, it already names this manager, or
    // it names one that IsGone reports as gone. Otherwise this object is the duplicate and asks
    // for its own destruction; the method does not return there, so the lines below still run for
    // it.
    if (registered && registered != this && !RewardedSuccessList::IsGone(registered)) world.Destroy(&GetSceneObject());
    else instance = Ref<AdsManager>(this);
    testMode = adMode == AdMode::TestMode;
    world.KeepAcrossLoads(GetSceneObject());
}

// Last link of the reward path: the rewarded video's report, raised on the main thread by Forward,
// reaches the success actions through this listener.
void AdsManager::OnEnabled() {
    OnUserEarnedRewardEvent.AddListener([this](const HandlerArg&) { OnUserEarnedReward(); });
}

void AdsManager::OnFirstFrame() {
    // A second manager is on its way out: it must not start the service a second time.
    if (instance.Get() != this) return;
    // The settings are handed over before Initialize, so they are in place when the service
    // starts.
    AdsService& service = AdsService::Instance();
    service.SetPauseOnBackground(true);
    const std::vector<std::string> testDevices{kSimulatorDevice, kTestDeviceId};
    RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    configuration.testDeviceIds = testDevices;
    service.SetRequestConfiguration(std::move(configuration));
    // The answer may come after the manager has gone, hence the link and not this. Capturing
    // status by reference is enough because AtOnce runs the step before it returns.
    service.Initialize([link = link](const InitializationStatus& status) {
        AtOnce(link, [&status](AdsManager& m) { m.HandleInitCompleteAction(status); });
    });
}

void AdsManager::HandleInitCompleteAction(const InitializationStatus& status) {
    // Runs inside AtOnce, with the link's mutex held, so it may use PostTo but not AtOnce.
    for (const auto& [name, adapter] : status.GetAdapterStatusMap()) {
        // Cleared for each adapter, so the last one in the map decides: ready then not ready ends
        // false, not ready then ready ends true. An empty map leaves the flag as it was.
        isAdapterReady = false;
        if (adapter.initializationState == AdapterState::NotReady) Log::Info("Adapter: " + name + " not ready.");
        if (adapter.initializationState == AdapterState::Ready) {
            Log::Info("Adapter: " + name + " is initialized.");
            isAdapterReady = true;
        }
    }
    // The requests replace interstitialAd and rewardedAd, which belong to the main thread, so they
    // cannot be made from here directly. The other formats are not loaded at start-up; they wait
    // for their own request handlers.
    PostTo(link, [](AdsManager& m) {
        Log::Info("Initialization complete");
        m.RequestAndLoadInterstitialAd();
        m.RequestAndLoadRewardedAd();
    });
}

// A resume with no app-open advert held, or with one already on screen, ends in ShowAppOpenAd's
// early returns.
void AdsManager::OnAppPaused(bool paused) {
    if (!paused) ShowAppOpenAd();
}

// Built afresh for each load, so a changed consent answer counts from the next request on; an
// advert already requested keeps the answer it was asked with.
AdRequest AdsManager::CreateAdRequest() const {
    AdRequest request;
    request.keywords = {kRequestKeyword};
    // The player's consent answer: 1 asks for less relevant adverts.
    request.nonPersonalizedAds = PlayerPrefsManager::GetGDPRValue() == 1;
    return request;
}

// ==== the reward ============================================================================

void AdsManager::OnUserEarnedReward() { rewardedSuccess.RunAll(); }

// ==== banner ================================================================================

void AdsManager::RequestBannerAd() {
    Log::Info("Requesting Banner Ad");
    // The old banner is destroyed first, so a repeated request does not leave two of them in the
    // corner.
    if (bannerView) bannerView->Destroy();
    bannerView = std::make_shared<Banner>(androidBannerId, AdSize::Banner(), AdPosition::TopRight);
    // Subscribed before LoadAd, so that even an immediate load report reaches the event lists. The
    // interstitial and the rewarded video keep the same order.
    ForwardAll(*bannerView, kLoadAndShowForwards<Banner>);
    bannerView->LoadAd(CreateAdRequest());
}

// Has no effect before RequestBannerAd or after DestroyBannerAd, when no banner is held.
void AdsManager::ShowBanner() {
    if (!bannerView) return;
    bannerView->Show();
    bannerView->SetPosition(AdPosition::TopRight);
}

// The banner stays held, so ShowBanner can bring it back; after DestroyBannerAd a new
// RequestBannerAd is needed.
void AdsManager::HideBannerAd() {
    if (bannerView) bannerView->Hide();
}

void AdsManager::DestroyBannerAd() {
    if (!bannerView) return;
    bannerView->Destroy();
    // Emptying the pointer is what makes later show, hide and destroy calls do nothing.
    bannerView.reset();
}

// ==== interstitial ==========================================================================

void AdsManager::RequestAndLoadInterstitialAd() {
    Log::Info("Requesting Interstitial Ad");
    // Replaces the held advert whatever its state, loaded, loading or shown; the rewarded video is
    // treated differently below.
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = std::make_shared<InterstitialAd>(androidInterstitialId);
    ForwardAll(*interstitialAd, kLoadAndShowForwards<InterstitialAd>);
    interstitialAd->LoadAd(CreateAdRequest());
}

void AdsManager::ShowInterstitialAd() {
    // Loading is tested here, unlike in ShowRewardedAd, so an advert still loading only gets the
    // log line.
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
    else Log::Info("Interstitial ad is not ready yet");
    // Game clock: an interstitial shown from the pause screen is replaced only after play resumes.
    CallLater("RequestAndLoadInterstitialAd", kReloadDelaySeconds);
}

// Does not cancel a reload that ShowInterstitialAd has already queued; that one will still make a
// new advert.
void AdsManager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    interstitialAd->Destroy();
    interstitialAd.reset();
}

// ==== rewarded video ========================================================================

void AdsManager::RequestAndLoadRewardedAd() {
    Log::Info("Requesting Rewarded Ad");
    // The previous video is let go without being destroyed: one still playing keeps reporting,
    // its earned reward included.
    rewardedAd = std::make_shared<RewardedAd>(androidRewardVideoId);
    // The one table with a reward row: banners and interstitials never raise
    // OnUserEarnedRewardEvent.
    ForwardAll(*rewardedAd, kRewardedForwards);
    rewardedAd->LoadAd(CreateAdRequest());
}

void AdsManager::ShowRewardedAd() {
    // Whether it has finished loading is the service's to judge (it reports failed-to-show).
    if (rewardedAd) rewardedAd->Show();
    else Log::Info("Rewarded ad is not ready yet");
    // Queued even when no video was held, so a call made before the first request also gets one
    // loading.
    CallLater("RequestAndLoadRewardedAd", kReloadDelaySeconds);
}

// ==== rewarded interstitial =================================================================

void AdsManager::RequestAndLoadRewardedInterstitialAd() {
    Log::Info("Requesting Rewarded Interstitial Ad");
    // This format hands over its advert only once loaded, through the callback. Until then the
    // handle keeps its earlier content, and a show uses that or logs that nothing is ready.
    RewardedInterstitialAd::Load(
        androidRewardInterstitialId, CreateAdRequest(),
        [link = link](std::shared_ptr<RewardedInterstitialAd> ad, const std::optional<AdError>& error) {
            // A failed load leaves an advert stored earlier in place and does not touch ad.
            if (error) {
                PostLog(link, "RewardedInterstitialAd load failed, error: " + error->ToString());
                return;
            }
            // Attached before the advert is stored, so a show cannot miss its first report.
            ad->OnAdPresented() += [link] { PostLog(link, "Rewarded Interstitial presented."); };
            // The handlers capture the link and not the advert, which would otherwise own itself
            // through its own events and never be freed.
            ad->OnAdDismissed() += [link] {
                PostLog(link, "Rewarded Interstitial dismissed.");
                // Clearing the handle means a dismissed advert is not shown twice; the next show
                // needs a new request. Two locks are at work: the link's keeps the manager alive,
                // the handle's guards the pointer.
                AtOnce(link, [](AdsManager& m) { m.rewardedInterstitialAd.Reset(); });
            };
            ad->OnAdFailedToPresent() += [link](const AdError&) {
                PostLog(link, "Rewarded Interstitial failed to present.");
                AtOnce(link, [](AdsManager& m) { m.rewardedInterstitialAd.Reset(); });
            };
            // If the manager has gone, nothing is stored and the callback's own share of the
            // advert ends with it.
            AtOnce(link, [&ad](AdsManager& m) { m.rewardedInterstitialAd.Set(ad); });
            PostLog(link, "RewardedInterstitialAd loaded.");
        });
}

void AdsManager::ShowRewardedInterstitialAd() {
    // A shared copy, so the advert outlives the Show call even if the worker clears the handle
    // meanwhile.
    const auto ad = rewardedInterstitialAd.Get();
    if (!ad) {
        Log::Info("Rewarded ad is not ready yet.");
        return;
    }
    // An amount of 10 is logged as "User Rewarded: 10" and 2.5 as "User Rewarded: 2.5".
    ad->Show([link = link](const Reward& reward) { PostLog(link, "User Rewarded: " + NumberText(reward.amount)); });
}

// ==== app-open advert =======================================================================

void AdsManager::RequestAndLoadAppOpenAd() {
    Log::Info("Requesting App Open Ad.");
    // The unit comes from the class constant, not from a designer field as in the other formats.
    AppOpenAd::Load(kAppOpenAdUnitId, ScreenOrientation::Portrait, CreateAdRequest(),
                    [link = link](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error) {
                        if (error) {
                            PostLog(link, "AppOpenAd load failed, error: " + error->ToString());
                            return;
                        }
                        PostLog(link, "AppOpenAd loaded. Please background the app and return.");
                        // Stored but not shown: the advert waits until the app next resumes, when
                        // OnAppPaused calls ShowAppOpenAd.
                        AtOnce(link, [&ad](AdsManager& m) { m.appOpenAd.Set(ad); });
                    });
}

void AdsManager::ShowAppOpenAd() {
    if (isShowingAppOpenAd) return;
    const auto ad = appOpenAd.Get();
    if (!ad) return;
    // Take empties the handle as it hands the advert over, so a second call finds nothing and
    // Destroy is not repeated. It captures nothing and gets the manager from the posted step, so
    // the handlers can copy it freely.
    const auto dropHeld = [](AdsManager& m) {
        if (auto held = m.appOpenAd.Take()) held->Destroy();
    };
    // The report is handled in two parts: the atomic flag is cleared at once on the reporting
    // thread, while the log line and the destruction wait for the main thread.
    ad->OnAdDismissed() += [link = link, dropHeld] {
        AtOnce(link, [](AdsManager& m) { m.isShowingAppOpenAd = false; });
        PostTo(link, [dropHeld](AdsManager& m) {
            Log::Info("AppOpenAd dismissed.");
            dropHeld(m);
        });
    };
    ad->OnAdFailedToPresent() += [link = link, dropHeld](const AdError& error) {
        AtOnce(link, [](AdsManager& m) { m.isShowingAppOpenAd = false; });
        // The message is copied out now because the error is only lent for the call, while the
        // step runs later.
        PostTo(link, [dropHeld, message = error.GetMessage()](AdsManager& m) {
            Log::Info("AppOpenAd present failed, error:" + message);
            dropHeld(m);
        });
    };
    // The flag rises with this report and not with the Show call below, so it stays false until
    // the advert is really on screen.
    ad->OnAdPresented() += [link = link] {
        AtOnce(link, [](AdsManager& m) { m.isShowingAppOpenAd = true; });
        PostLog(link, "AppOpenAd presented.");
    };
    ad->OnAdImpressionRecorded() += [link = link] { PostLog(link, "AppOpenAd recorded an impression."); };
    ad->OnAdPaid() += [link = link](const PaidValue& value) {
        // The format's closing parenthesis is missing, and so it stays.
        PostLog(link, std::string("AppOpenAd received a paid event.") + " (currency: " + value.currencyCode +
                ", value: " + std::to_string(value.value));
    };
    // Comes after all the subscriptions, so that no report of this show is missed.
    ad->Show();
}

// ==== ad inspector and mediation test suite =================================================

void AdsManager::OpenAdInspector() {
    Log::Info("Open Ad Inspector.");
    // An empty error means the inspector was opened and then closed. The callback only logs, so it
    // needs the link's queue but not the manager.
    AdsService::Instance().OpenAdInspector([link = link](const std::optional<AdError>& error) {
        if (error) PostLog(link, "Ad Inspector failed to open, error: " + error->GetMessage());
        else PostLog(link, "Ad Inspector closed.");
    });
}

void AdsManager::ShowMediationTestSuite() {}

// Neither argument is read, so both overloads write the same line.
void AdsManager::HandleMediationTestSuiteDismissed(const Object*, const std::any&) {
    Log::Info("HandleMediationTestSuiteDismissed event received");
}

void AdsManager::HandleMediationTestSuiteDismissed() { HandleMediationTestSuiteDismissed(nullptr, {}); }

CW_REGISTER_TYPE(AdsManager)

}  // namespace cw
