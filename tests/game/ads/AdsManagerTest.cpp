// ctest label: threaded (meets other threads: checked again under ThreadSanitizer)
#include "game/ads/AdsManager.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/scene/Prefab.h"
#include "engine/services/AppOpenAd.h"
#include "engine/services/Banner.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardedAd.h"
#include "engine/services/RewardedInterstitialAd.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/ProfileStore.h"
#include "tests/game/ads/AdsTestWorld.h"
#include "tests/support/TempAssets.h"

namespace cw {

// A screen offering a rewarded video: its success action takes back its own entry first, as
// every screen's does, then records that it ran.
class AdsScreenProbe : public Component {
public:
    // The tests queue the action as a component plus the text "YesReward" with no callable, so
    // this registered name has to match the text given to Add, Remove and Contains.
    static void Register(TypeBuilder<AdsScreenProbe>& t) { t.Handler("YesReward", &AdsScreenProbe::YesReward); }
    // One list shared by all probes, holding object names in the order their actions ran. Being
    // static it outlives a world, so replacing the world does not empty it.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    void YesReward() {
        // Changes the queue while the manager may be running that same queue, so the run has to
        // survive entries vanishing under it. A cleared instance is skipped, and the call is still
        // recorded.
        if (AdsManager* ads = AdsManager::instance.Get()) ads->rewardedSuccess.Remove(*this, "YesReward");
        Calls().push_back(GetSceneObject().GetName());
    }
};
CW_REGISTER_TYPE(AdsScreenProbe)

namespace {

using test::AdaptersConfig;

class AdsManagerTest : public test::AdsTestWorld {
protected:
    void SetUp() override {
        AdsTestWorld::SetUp();
        // Without this, calls recorded by an earlier test in the same process would show up in
        // this one's comparisons.
        AdsScreenProbe::Calls().clear();
    }
    // The object's name is what ends up in Calls(), so tests that compare the order give each
    // screen its own name. The world owns the probe, and the pointer is good only until its object
    // is destroyed.
    AdsScreenProbe* Screen(const std::string& name) { return world->CreateObject(name)->AddComponent<AdsScreenProbe>(); }
    // Shows the held rewarded video and ends it, watched to the end or closed early.
    void WatchRewardedVideo(AdsManager& ads, bool earned) {
        ads.ShowRewardedAd();
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // later checks still run and may fail as well.
        ASSERT_EQ(AdsService::Instance().OnScreen(), "rewarded");
        Frames(1);
        ASSERT_EQ(AdsService::Instance().EndAdvert(earned), "rewarded");
        // The advert's events reach the manager as frames tick, so callers can check their outcome
        // straight after this returns.
        Frames(2);
    }
};

// ---- the shared instance -------------------------------------------------------------------

TEST_F(AdsManagerTest, ASecondManagerDestroysItsOwnObjectAndTheFirstGoesOnUnchanged) {
    // Both made from the template the boot scene uses.
    const Prefab prefab{"prefabs/AdsManager.json"};
    SceneObject* firstObject = Spawn(prefab);
    ASSERT_NE(firstObject, nullptr);
    auto* first = firstObject->GetComponent<AdsManager>();
    // Twelve frames are 0.2 s, enough for the start-up and for the first interstitial and rewarded
    // video to load.
    Frames(12);
    AdsScreenProbe* screen = Screen("Screen");
    first->rewardedSuccess.Add(*screen, "YesReward");
    // Kept to compare identity later: a manager that had reloaded would hold a different video
    // from this one.
    const auto heldVideo = first->rewardedAd;
    const auto requestsBefore = AdsService::Instance().Requests().size();
    // Drains the log of the first manager's start-up, so the count of zero at the end covers just
    // what follows the second spawn.
    Lines();

    SceneObject* secondObject = Spawn(prefab);
    ASSERT_NE(secondObject, nullptr);
    // A raw pointer could not tell that the object has been destroyed; the Ref tests false once it
    // has.
    Ref<SceneObject> second(secondObject);
    // Checked before a frame has passed: the newcomer must not take over the shared instance even
    // for a moment.
    EXPECT_EQ(AdsManager::instance.Get(), first);
    // As long as the first manager was given, so a second start-up would have had time to show in
    // the log and the request list.
    Frames(12);

    EXPECT_FALSE(second);
    EXPECT_EQ(AdsManager::instance.Get(), first);
    EXPECT_EQ(first->GetSceneObject().GetScene(), &world->GetPersistentScene());
    EXPECT_TRUE(first->testMode);
    EXPECT_TRUE(first->isAdapterReady);
    EXPECT_EQ(first->rewardedAd, heldVideo);
    EXPECT_TRUE(first->rewardedSuccess.Contains(*screen, "YesReward"));
    // The newcomer started nothing: no second start-up, no loads of its own.
    EXPECT_EQ(AdsService::Instance().Requests().size(), requestsBefore);
    EXPECT_EQ(Count(Lines(), "Initialization complete"), 0);
}

TEST_F(AdsManagerTest, IsRegisteredUnderTheGameNames) {
    // Scenes, prefabs and scenario steps reach the manager by these strings, so renaming a member
    // in C++ without keeping its registered name would break them.
    const TypeInfo* type = Registry::Get().Find("AdsManager");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindStaticField("instance"), nullptr);
    for (const char* field : {"adMode", "testMode", "androidBannerId", "androidInterstitialId",
                              "androidRewardInterstitialId", "androidRewardVideoId", "iosBannerId",
                              "iosInterstitialId", "iosRewardInterstitialId", "iosRewardVideoId", "isAdapterReady",
                              "isShowingAppOpenAd", "rewardedSuccess", "rewardedVideoType", "OnAdLoadedEvent",
                              "OnAdFailedToLoadEvent", "OnAdOpeningEvent", "OnAdFailedToShowEvent",
                              "OnUserEarnedRewardEvent", "OnAdClosedEvent"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
    // ArgKind::None asks for the form that takes no argument, so each name here has to be callable
    // without one.
    for (const char* handler :
         {"OnUserEarnedReward", "ShowBanner", "RequestBannerAd", "DestroyBannerAd", "HideBannerAd",
          "RequestAndLoadInterstitialAd", "ShowInterstitialAd", "DestroyInterstitialAd", "RequestAndLoadRewardedAd",
          "ShowRewardedAd", "RequestAndLoadRewardedInterstitialAd", "ShowRewardedInterstitialAd",
          "RequestAndLoadAppOpenAd", "ShowAppOpenAd", "OpenAdInspector", "ShowMediationTestSuite",
          "HandleMediationTestSuiteDismissed"})
        EXPECT_NE(type->FindHandler(handler, ArgKind::None), nullptr) << handler;
}

// ---- start-up and readiness ----------------------------------------------------------------

TEST_F(AdsManagerTest, ReadinessFollowsTheLastAdapterOfTheStatusMap) {
    struct Case {
        std::vector<AdsAdapterSetting> adapters;
        bool ready;
        std::vector<std::string> adapterLines;
    };
    // The first two cases hold the same states in opposite order, which rules out simpler
    // readings: "any adapter ready" would give true for the first, and "all ready" would give
    // false for the second. An empty map leaves the flag false.
    const std::vector<Case> cases = {
        {{{"First", AdapterState::Ready}, {"Last", AdapterState::NotReady}},
         false,
         {"Adapter: First is initialized.", "Adapter: Last not ready."}},
        {{{"First", AdapterState::NotReady}, {"Last", AdapterState::Ready}},
         true,
         {"Adapter: First not ready.", "Adapter: Last is initialized."}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        // The size is tested first because back() on an empty vector is undefined.
        SCOPED_TRACE(c.adapters.size() == 0 ? "empty map" : c.adapters.back().name + " last");
        // Replaces the world, and with it the previous case's manager, so the requests counted
        // below belong to this case alone.
        Restart(AdaptersConfig(c.adapters));
        AdsManager* ads = MakeManager();
        EXPECT_FALSE(ads->isAdapterReady);  // before the service has been started
        Frames(12);
        EXPECT_EQ(ads->isAdapterReady, c.ready);
        std::vector<std::string> expected = c.adapterLines;
        expected.insert(expected.end(), {"Initialization complete", "Requesting Interstitial Ad", "Requesting Rewarded Ad"});
        EXPECT_TRUE(InOrder(Lines(), expected));
        // The readiness flag does not hold back the loads: one request of each kind is expected
        // even in the cases where it stays false.
        EXPECT_EQ(RequestsOf(AdKind::Interstitial), 1);
        EXPECT_EQ(RequestsOf(AdKind::Rewarded), 1);
    }
}

TEST_F(AdsManagerTest, ConfiguresTheServiceBeforeStartingIt) {
    AdsManager* ads = MakeManager();
    // One frame is enough for the settings to be in place, well before the twelve that the loads
    // are given.
    Frames(1);
    AdsService& service = AdsService::Instance();
    EXPECT_TRUE(service.GetPauseOnBackground());
    const RequestConfiguration configuration = service.GetRequestConfiguration();
    EXPECT_EQ(configuration.tagForChildDirectedTreatment, TagForChildDirectedTreatment::Unspecified);
    EXPECT_EQ(configuration.testDeviceIds, (std::vector<std::string>{"SIMULATOR", AdsManager::kTestDeviceId}));
    Frames(12);
    // The null test comes first, so a missing interstitial fails this line without being
    // dereferenced here.
    EXPECT_TRUE(ads->interstitialAd && ads->interstitialAd->IsLoaded());
    EXPECT_EQ(ads->interstitialAd->GetAdUnitId(), "unit-interstitial");
    EXPECT_EQ(ads->rewardedAd->GetAdUnitId(), "unit-rewarded");
}

TEST_F(AdsManagerTest, WithoutTheStartUpReportNothingButBannersIsRequested) {
    Restart(AdaptersConfig({{"Only", AdapterState::Ready}}, /*initCompletes=*/false));
    AdsManager* ads = MakeManager();
    // 300 frames, far more than the twelve in which a normal start-up finishes, so a request that
    // was merely late would be caught too.
    Seconds(5);
    EXPECT_FALSE(ads->isAdapterReady);
    EXPECT_EQ(Count(Lines(), "Initialization complete"), 0);
    EXPECT_TRUE(AdsService::Instance().Requests().empty());
    // A banner request does not wait for the start-up report; it reaches the service at once,
    // before another frame.
    ads->RequestBannerAd();
    EXPECT_EQ(RequestsOf(AdKind::Banner), 1);
}

// ---- showing what is not there, and the reloads ---------------------------------------------

TEST_F(AdsManagerTest, ShowingWithNothingLoadedLogsAndStillReloadsTwoSecondsLater) {
    // With no start-up report the manager loads nothing by itself, so both formats are missing
    // here and the requests counted at the end can only come from the two Show calls.
    Restart(AdaptersConfig({{"Only", AdapterState::Ready}}, /*initCompletes=*/false));
    AdsManager* ads = MakeManager();
    Frames(2);
    Lines();
    ads->ShowInterstitialAd();
    ads->ShowRewardedAd();
    auto lines = Lines();
    EXPECT_EQ(Count(lines, "Interstitial ad is not ready yet"), 1);
    EXPECT_EQ(Count(lines, "Rewarded ad is not ready yet"), 1);
    // The two waits bracket the delay: 1.9 s is 114 frames and the next 0.2 s adds 12, so a reload
    // due at 2 s, frame 120, falls between the checks.
    Seconds(1.9);
    lines = Lines();
    EXPECT_EQ(Count(lines, "Requesting Interstitial Ad"), 0);
    EXPECT_EQ(Count(lines, "Requesting Rewarded Ad"), 0);
    Seconds(0.2);
    lines = Lines();
    EXPECT_EQ(Count(lines, "Requesting Interstitial Ad"), 1);
    EXPECT_EQ(Count(lines, "Requesting Rewarded Ad"), 1);
    // Counted over the whole test, so this also proves that nothing was requested before the
    // reload.
    EXPECT_EQ(RequestsOf(AdKind::Interstitial), 1);
    EXPECT_EQ(RequestsOf(AdKind::Rewarded), 1);
}

TEST_F(AdsManagerTest, AReloadScheduledWhilePausedRunsTwoSecondsOfGameTimeAfterPlayResumes) {
    AdsManager* ads = RunningManager();
    Lines();
    // At scale zero frames still tick but game time stands still, so a delay measured in game time
    // makes no progress.
    Time::SetTimeScale(0.0f);
    ads->ShowInterstitialAd();
    EXPECT_EQ(AdsService::Instance().OnScreen(), "interstitial");
    // Five times the reload delay in real time; a timer running on the real clock would have fired
    // here.
    Seconds(10);
    EXPECT_EQ(Count(Lines(), "Requesting Interstitial Ad"), 0);
    Time::SetTimeScale(1.0f);
    // The full two seconds are still to run once play resumes, as none of them passed during the
    // pause.
    Seconds(1.9);
    EXPECT_EQ(Count(Lines(), "Requesting Interstitial Ad"), 0);
    Seconds(0.2);
    EXPECT_EQ(Count(Lines(), "Requesting Interstitial Ad"), 1);
    // One request from the start-up and one from the reload.
    EXPECT_EQ(RequestsOf(AdKind::Interstitial), 2);
}

// ---- banner --------------------------------------------------------------------------------

TEST_F(AdsManagerTest, TwoBannerRequestsLeaveOneBannerAndItsEventsArriveOnTheMainThread) {
    // Keeps the interstitial and rewarded loads out of this test, so loadedOn can hear of nothing
    // but banners.
    Restart(AdaptersConfig({{"Only", AdapterState::Ready}}, /*initCompletes=*/false));
    AdsManager* ads = MakeManager();
    std::vector<std::thread::id> loadedOn;
    // Records the thread and not just a count, because listeners touch game objects and must be
    // called on the thread that ticks the world.
    ads->OnAdLoadedEvent.AddListener([&](const HandlerArg&) { loadedOn.push_back(std::this_thread::get_id()); });
    Frames(1);
    ads->RequestBannerAd();
    // Made with no frame in between, so the first banner is still loading when the second replaces
    // it.
    ads->RequestBannerAd();
    Frames(12);
    EXPECT_EQ(Count(Lines(), "Requesting Banner Ad"), 2);
    EXPECT_EQ(RequestsOf(AdKind::Banner), 2);
    // Both requests reached the service, yet only one banner may remain, or the replaced one would
    // stay on screen with nothing holding it.
    auto banners = AdsService::Instance().Banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].adUnitId, "unit-banner");
    EXPECT_TRUE(banners[0].loaded && banners[0].visible);
    EXPECT_EQ(banners[0].position, AdPosition::TopRight);
    EXPECT_EQ(ads->bannerView->GetSize(), AdSize::Banner());
    // The first banner went before it loaded: one loaded report, on this thread.
    EXPECT_EQ(loadedOn, std::vector<std::thread::id>{std::this_thread::get_id()});

    ads->HideBannerAd();
    EXPECT_FALSE(AdsService::Instance().Banners()[0].visible);
    ads->ShowBanner();
    EXPECT_TRUE(AdsService::Instance().Banners()[0].visible);
    ads->DestroyBannerAd();
    EXPECT_TRUE(AdsService::Instance().Banners().empty());
    ads->DestroyBannerAd();  // nothing held: nothing happens
    ads->HideBannerAd();
    ads->ShowBanner();
    EXPECT_TRUE(AdsService::Instance().Banners().empty());
}

// ---- rewarded video and the success actions -------------------------------------------------

TEST_F(AdsManagerTest, OneEarnedRewardRunsEachQueuedActionOnceInOrderAndEmptiesTheList) {
    AdsManager* ads = RunningManager();
    AdsScreenProbe* a = Screen("A");
    AdsScreenProbe* b = Screen("B");
    int designerBound = 0;
    ads->OnUserEarnedRewardEvent.AddListener([&](const HandlerArg&) { ++designerBound; });
    ads->rewardedSuccess.Add(*a, "YesReward");
    ads->rewardedSuccess.Add(*b, "YesReward");
    // The same pair is queued a second time on purpose: the list keeps duplicates, and each entry
    // is worth one run.
    ads->rewardedSuccess.Add(*a, "YesReward");

    WatchRewardedVideo(*ads, /*earned=*/true);

    // Each action removes its own entry as it runs, and still none is skipped or run twice: A, B,
    // A were queued and A, B, A ran.
    EXPECT_EQ(AdsScreenProbe::Calls(), (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_TRUE(ads->rewardedSuccess.IsEmpty());
    // The event fires once for the reward, however many actions were queued.
    EXPECT_EQ(designerBound, 1);
    EXPECT_EQ(ads->GetRewardedVideoType(), RewardedVideoType::None);
}

TEST_F(AdsManagerTest, AVideoClosedBeforeItsRewardLeavesItsActionForTheNextReward) {
    AdsManager* ads = RunningManager();
    AdsScreenProbe* screen = Screen("Screen");
    ads->rewardedSuccess.Add(*screen, "YesReward");

    // Closing early ends the advert with no reward, so the queue is not run and the entry stays.
    WatchRewardedVideo(*ads, /*earned=*/false);
    EXPECT_TRUE(AdsScreenProbe::Calls().empty());
    EXPECT_TRUE(ads->rewardedSuccess.Contains(*screen, "YesReward"));

    // 150 frames: the reload starts two seconds after the show, which leaves about half a second
    // for the new video to load.
    Seconds(2.5);  // the reload after the show, and its load
    WatchRewardedVideo(*ads, /*earned=*/true);
    EXPECT_EQ(AdsScreenProbe::Calls(), std::vector<std::string>{"Screen"});
    EXPECT_TRUE(ads->rewardedSuccess.IsEmpty());
}

TEST_F(AdsManagerTest, TheActionOfAScreenThatHasGoneNeverRuns) {
    AdsManager* ads = RunningManager();
    AdsScreenProbe* gone = Screen("Gone");
    AdsScreenProbe* going = Screen("Going");
    AdsScreenProbe* stays = Screen("Stays");
    ads->rewardedSuccess.Add(*gone, "YesReward");
    ads->rewardedSuccess.Add(*going, "YesReward");
    ads->rewardedSuccess.Add(*stays, "YesReward");
    world->Destroy(&gone->GetSceneObject());
    // After this frame the destroyed screen's entry has dropped out of the count, 3 to 2, without
    // anyone calling Remove.
    Frames(1);
    EXPECT_EQ(ads->rewardedSuccess.Count(), 2u);

    // Destroyed during the frame in which the reward arrives: already counts as gone.
    world->Destroy(&going->GetSceneObject());
    // Called directly with no frame after the Destroy, so the run itself has to pass over an owner
    // that is on its way out. A reward from a real video would need frames to arrive.
    ads->OnUserEarnedReward();
    EXPECT_EQ(AdsScreenProbe::Calls(), std::vector<std::string>{"Stays"});
    EXPECT_TRUE(ads->rewardedSuccess.IsEmpty());
}

TEST_F(AdsManagerTest, AVideoThatFailsToShowLeavesItsActionQueued) {
    AdsManager* ads = RunningManager();
    int failedToShow = 0;
    ads->OnAdFailedToShowEvent.AddListener([&](const HandlerArg&) { ++failedToShow; });
    AdsScreenProbe* screen = Screen("Screen");
    ads->rewardedSuccess.Add(*screen, "YesReward");
    // Set only after RunningManager has loaded the video, so the load succeeds and it is the show
    // that fails.
    AdsConfig failing;
    failing.showSucceeds = false;
    AdsService::Instance().SetConfig(failing);
    ads->ShowRewardedAd();
    Frames(2);
    EXPECT_EQ(failedToShow, 1);
    // A failed show is no reward: the player keeps the claim for the next video that works.
    EXPECT_TRUE(ads->rewardedSuccess.Contains(*screen, "YesReward"));
    EXPECT_TRUE(AdsScreenProbe::Calls().empty());
}

// ---- rewarded interstitial -----------------------------------------------------------------

TEST_F(AdsManagerTest, TheRewardedInterstitialKeepsTheLaterLoadAndOnlyLogsItsReward) {
    AdsManager* ads = RunningManager();
    AdsScreenProbe* screen = Screen("Screen");
    ads->rewardedSuccess.Add(*screen, "YesReward");
    Lines();
    ads->ShowRewardedInterstitialAd();
    // The full stop matters: Count compares whole lines, and the rewarded video's message is the
    // same text without it.
    EXPECT_EQ(Count(Lines(), "Rewarded ad is not ready yet."), 1);

    ads->RequestAndLoadRewardedInterstitialAd();
    Frames(12);
    const auto earlier = ads->rewardedInterstitialAd.Get();
    // Asked for while the first one is still held and unshown; the manager does not refuse, and
    // the later advert takes its place.
    ads->RequestAndLoadRewardedInterstitialAd();
    Frames(12);
    auto lines = Lines();
    EXPECT_EQ(Count(lines, "Requesting Rewarded Interstitial Ad"), 2);
    EXPECT_EQ(Count(lines, "RewardedInterstitialAd loaded."), 2);
    const auto later = ads->rewardedInterstitialAd.Get();
    ASSERT_TRUE(later);
    EXPECT_NE(later, earlier);
    EXPECT_EQ(later->GetAdUnitId(), "unit-rewarded-interstitial");

    ads->ShowRewardedInterstitialAd();
    ASSERT_EQ(AdsService::Instance().OnScreen(), "rewarded_interstitial");
    Frames(1);
    AdsService::Instance().EndAdvert(/*earned=*/true);
    Frames(2);
    lines = Lines();
    // The reward leaves a log line with its amount, but unlike the rewarded video's it does not
    // run the success queue, as the next two checks show.
    EXPECT_TRUE(InOrder(lines, {"Rewarded Interstitial presented.", "User Rewarded: 10", "Rewarded Interstitial dismissed."}));
    EXPECT_TRUE(AdsScreenProbe::Calls().empty());
    EXPECT_TRUE(ads->rewardedSuccess.Contains(*screen, "YesReward"));
    // The manager lets go of the advert once it is dismissed, so a second show finds nothing and
    // logs the same message as at the start.
    EXPECT_FALSE(ads->rewardedInterstitialAd);
    ads->ShowRewardedInterstitialAd();
    EXPECT_EQ(Count(Lines(), "Rewarded ad is not ready yet."), 1);
    // Longer than the two seconds after which the interstitial and rewarded video reload.
    Seconds(3);
    EXPECT_EQ(Count(Lines(), "Requesting Rewarded Interstitial Ad"), 0);  // never reloaded
}

TEST_F(AdsManagerTest, LoadFailuresOfTheOptionalFormatsAreOnlyLogged) {
    AdsManager* ads = RunningManager();
    AdsConfig noFill;
    noFill.fill = false;
    // Switched after the start-up, so the manager's own two loads were filled and only the two
    // requested below fail.
    AdsService::Instance().SetConfig(noFill);
    Lines();
    ads->RequestAndLoadRewardedInterstitialAd();
    ads->RequestAndLoadAppOpenAd();
    Frames(12);
    const auto lines = Lines();
    EXPECT_EQ(Count(lines, "RewardedInterstitialAd load failed, error: Code: 3, Domain: cw.ads, Message: No fill."), 1);
    EXPECT_EQ(Count(lines, "AppOpenAd load failed, error: Code: 3, Domain: cw.ads, Message: No fill."), 1);
    EXPECT_FALSE(ads->rewardedInterstitialAd);
    EXPECT_FALSE(ads->appOpenAd);
}

// ---- app-open advert -----------------------------------------------------------------------

TEST_F(AdsManagerTest, TheAppOpenAdvertShowsOnResumeOnceAndIsNotReloaded) {
    AdsManager* ads = RunningManager();
    AdsService& service = AdsService::Instance();
    world->SetApplicationPaused(true);
    world->SetApplicationPaused(false);  // nothing held: nothing shown
    EXPECT_EQ(service.OnScreen(), "");

    ads->RequestAndLoadAppOpenAd();
    // Time for the advert to load. A resume before that would find nothing to show.
    Frames(12);
    EXPECT_TRUE(InOrder(Lines(), {"Requesting App Open Ad.", "AppOpenAd loaded. Please background the app and return."}));
    ASSERT_TRUE(ads->appOpenAd);
    // This id comes from a constant of the class, whereas the other formats take theirs from
    // fields set on the manager.
    EXPECT_EQ(ads->appOpenAd.Get()->GetAdUnitId(), AdsManager::kAppOpenAdUnitId);
    EXPECT_EQ(ads->appOpenAd.Get()->GetOrientation(), ScreenOrientation::Portrait);

    world->SetApplicationPaused(true);
    // Going to the background shows nothing; it is the return that does.
    EXPECT_EQ(service.OnScreen(), "");
    world->SetApplicationPaused(false);
    // The advert is up as soon as the resume is handled, with no frame needed. The flag and the
    // log lines follow when its events are delivered in the frames below.
    EXPECT_EQ(service.OnScreen(), "app_open");
    Frames(2);
    EXPECT_TRUE(ads->isShowingAppOpenAd);
    EXPECT_TRUE(InOrder(Lines(), {"AppOpenAd presented.", "AppOpenAd recorded an impression.",
                                  "AppOpenAd received a paid event. (currency: USD, value: 1000"}));

    world->SetApplicationPaused(true);  // resumed while it shows: nothing more
    world->SetApplicationPaused(false);
    Frames(2);
    EXPECT_EQ(Count(Lines(), "AppOpenAd presented."), 0);

    EXPECT_EQ(service.EndAdvert(/*earned=*/false), "app_open");
    Frames(2);
    EXPECT_EQ(Count(Lines(), "AppOpenAd dismissed."), 1);
    EXPECT_FALSE(ads->isShowingAppOpenAd);
    // Dropping the shown advert is what keeps the next resume from showing it again.
    EXPECT_FALSE(ads->appOpenAd);

    world->SetApplicationPaused(true);
    world->SetApplicationPaused(false);
    EXPECT_EQ(service.OnScreen(), "");
    // One request in the whole test: neither showing nor dismissing the advert asks for another.
    EXPECT_EQ(RequestsOf(AdKind::AppOpen), 1);
}

TEST_F(AdsManagerTest, AnAppOpenAdvertThatFailsToPresentIsDropped) {
    AdsManager* ads = RunningManager();
    ads->RequestAndLoadAppOpenAd();
    Frames(12);
    // The advert is already loaded, so this setting affects only its presentation.
    AdsConfig failing;
    failing.showSucceeds = false;
    AdsService::Instance().SetConfig(failing);
    Lines();
    world->SetApplicationPaused(true);
    world->SetApplicationPaused(false);
    Frames(2);
    EXPECT_EQ(Count(Lines(), "AppOpenAd present failed, error:The ad failed to show."), 1);
    EXPECT_FALSE(ads->isShowingAppOpenAd);
    // A failed advert is let go like a dismissed one, so it is not tried again at the next resume.
    EXPECT_FALSE(ads->appOpenAd);
}

// ---- ad inspector and test suite -----------------------------------------------------------

TEST_F(AdsManagerTest, TheAdInspectorReportsItsClosingOrWhyItCouldNotOpen) {
    // Without a completed start-up the service refuses to open the inspector, which gives the
    // failure half of the test.
    Restart(AdaptersConfig({{"Only", AdapterState::Ready}}, /*initCompletes=*/false));
    AdsManager* ads = MakeManager();
    Frames(2);
    Lines();
    ads->OpenAdInspector();
    Frames(2);
    EXPECT_TRUE(InOrder(Lines(), {"Open Ad Inspector.", "Ad Inspector failed to open, error: The ad inspector cannot "
                                                        "open before the ads SDK has started."}));

    // Destroys the old world and its manager, so the earlier pointer must not be used again and is
    // replaced on the next line.
    Restart({});
    ads = RunningManager();
    ads->OpenAdInspector();
    // The inspector occupies the screen like an advert and is ended by the same call; the earned
    // flag is false as there is no reward to give.
    EXPECT_EQ(AdsService::Instance().EndAdvert(false), "ad_inspector");
    Frames(2);
    EXPECT_EQ(Count(Lines(), "Ad Inspector closed."), 1);

    ads->ShowMediationTestSuite();
    ads->HandleMediationTestSuiteDismissed();
    // Compares the entire log, so ShowMediationTestSuite is also held to writing nothing.
    EXPECT_EQ(Lines(), std::vector<std::string>{"HandleMediationTestSuiteDismissed event received"});
}

// ---- requests and the player's consent -----------------------------------------------------

TEST_F(AdsManagerTest, EveryRequestCarriesTheKeywordAndTheConsentAnswer) {
    test::TempDir folder;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(folder.path / "profile.db"));
    // Declared after the store and so destroyed before it, even when an ASSERT leaves the test
    // early. The profile therefore never points at a closed store.
    struct Detach {  // the world outlives the store
        ~Detach() { ProfileStore::Use(nullptr); }
    } detach;
    struct Case {
        int gdprValue;  // -1: never answered
        bool nonPersonalized;
    };
    // Only a stored 1 turns on non-personalised adverts; a stored 0 and no answer at all both
    // leave them off.
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE("GDPRValue " + std::to_string(c.gdprValue));
        // The store is shared by the three cases, so without this an earlier answer would still be
        // there for the next.
        store.DeleteAll();
        if (c.gdprValue >= 0) store.SetInt("GDPRValue", c.gdprValue);
        Restart({});
        ProfileStore::Use(&store);  // the fresh world's profile
        // The store must be in use before this, because the interstitial and rewarded requests go
        // out during its frames and have to carry the answer too.
        AdsManager* ads = RunningManager();
        ads->RequestBannerAd();
        ads->RequestAndLoadRewardedInterstitialAd();
        ads->RequestAndLoadAppOpenAd();
        const auto requests = AdsService::Instance().Requests();
        // Two from the start-up, interstitial and rewarded video, plus the three asked for above.
        ASSERT_EQ(requests.size(), 5u);
        for (const auto& r : requests) {
            EXPECT_EQ(r.keywords, std::vector<std::string>{AdsManager::kRequestKeyword}) << AdKindName(r.kind);
            EXPECT_EQ(r.nonPersonalizedAds, c.nonPersonalized) << AdKindName(r.kind);
        }
    }
}

}  // namespace
}  // namespace cw
