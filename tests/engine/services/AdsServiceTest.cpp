// ctest label: threaded (meets other threads: checked again under ThreadSanitizer)
#include "engine/services/AdsService.h"

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/AppOpenAd.h"
#include "engine/services/Banner.h"
#include "engine/services/InterstitialAd.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/services/RewardedAd.h"
#include "engine/services/RewardedInterstitialAd.h"

namespace cw {
namespace {

using std::chrono::seconds;
using Events = std::vector<std::string>;

// Records events as short texts, with the thread each arrived on.
class EventLog {
public:
    // Called from the handlers on the service's worker while the test reads from its own thread,
    // hence the lock.
    void Add(std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    }
    // Hands over the events and leaves the list empty, so a comparison covers just what arrived
    // since the previous call.
    Events Take() {
        std::lock_guard lock(mutex);
        threads.clear();
        return std::exchange(events, {});
    }
    // Returns a copy made under the lock, so the caller can loop over it without holding the lock.
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mutex);
        return threads;
    }

private:
    std::mutex mutex;
    Events events;
    std::vector<std::thread::id> threads;
};

std::string Code(const AdError& error) { return std::to_string(error.code); }

// Turns the advert's events into texts, so a test can compare a whole sequence, order included, as
// one list. The handlers keep a reference to the log, which therefore has to outlive any event the
// advert may still report.
void Watch(FullScreenAd& ad, EventLog& log) {
    ad.OnAdLoaded() += [&log] { log.Add("loaded"); };
    ad.OnAdFailedToLoad() += [&log](const AdError& e) { log.Add("failed_to_load:" + Code(e)); };
    ad.OnAdOpening() += [&log] { log.Add("opening"); };
    ad.OnAdFailedToShow() += [&log](const AdError& e) { log.Add("failed_to_show:" + Code(e)); };
    ad.OnAdImpressionRecorded() += [&log] { log.Add("impression"); };
    ad.OnAdClicked() += [&log] { log.Add("clicked"); };
    ad.OnAdPaid() += [&log](const PaidValue& v) { log.Add("paid:" + v.currencyCode + ":" + std::to_string(v.value)); };
    ad.OnAdClosed() += [&log] { log.Add("closed"); };
}

void Watch(RewardedAd& ad, EventLog& log) {
    // The cast picks the FullScreenAd overload. Without it the call would choose this same
    // function again and never return.
    Watch(static_cast<FullScreenAd&>(ad), log);
    // The amount is cut to a whole number, so 10.0 is logged as "reward:coins:10" and not with six
    // decimals.
    ad.OnUserEarnedReward() += [&log](const Reward& r) { log.Add("reward:" + r.type + ":" + std::to_string(int(r.amount))); };
}

// These adverts reach the game already loaded, through the callback of a static Load, so there are
// no load events to watch. Their events are also named differently: "presented" and "dismissed"
// stand where the other formats have "opening" and "closed".
void Watch(LoadedFullScreenAd& ad, EventLog& log) {
    ad.OnAdPresented() += [&log] { log.Add("presented"); };
    ad.OnAdFailedToPresent() += [&log](const AdError& e) { log.Add("failed_to_present:" + Code(e)); };
    ad.OnAdImpressionRecorded() += [&log] { log.Add("impression"); };
    ad.OnAdClicked() += [&log] { log.Add("clicked"); };
    ad.OnAdPaid() += [&log](const PaidValue&) { log.Add("paid"); };
    ad.OnAdDismissed() += [&log] { log.Add("dismissed"); };
}

void Watch(Banner& ad, EventLog& log) {
    ad.OnAdLoaded() += [&log] { log.Add("loaded"); };
    ad.OnAdFailedToLoad() += [&log](const AdError& e) { log.Add("failed_to_load:" + Code(e)); };
    ad.OnAdOpening() += [&log] { log.Add("opening"); };
    ad.OnAdClosed() += [&log] { log.Add("closed"); };
    ad.OnAdPaid() += [&log](const PaidValue&) { log.Add("paid"); };
}

AdRequest Request(bool nonPersonalized = false) { return AdRequest{{"sniper"}, nonPersonalized}; }

// A service of its own per test, driven by Tick; every event must arrive on its worker thread.
class AdsServiceTest : public ::testing::Test {
protected:
    // Called by the tests themselves and not from SetUp, so that a test can alter config first.
    // Changes made after this point have to be handed over with SetConfig.
    void StartService() { service = std::make_unique<AdsService>(config); }
    void TearDown() override {
        // A test may have destroyed the service itself, which leaves no worker to compare with.
        if (!service) return;
        for (const auto id : log.Threads()) EXPECT_EQ(id, service->WorkerThreadId());
    }

    // A loaded advert, its load events already taken from the log.
    template <class Ad>
    std::shared_ptr<Ad> Loaded(const char* unit = "unit") {
        auto ad = std::make_shared<Ad>(unit, *service);
        Watch(*ad, log);
        ad->LoadAd(Request());
        // Returns after the load's handlers have run on the worker, so the log can be read
        // straight away without a Flush.
        service->AdvanceTime(config.loadDelay);
        EXPECT_TRUE(ad->IsLoaded());
        // The log has to be empty on entry, as an event left over from an earlier advert would
        // break this comparison. Tests that load again therefore empty it first.
        EXPECT_EQ(log.Take(), Events{"loaded"});
        return ad;
    }

    AdsConfig config;
    std::unique_ptr<AdsService> service;
    EventLog log;
};

// ---- start-up ------------------------------------------------------------------------------

TEST_F(AdsServiceTest, InitialisationReportsTheAdapterMapInOrderOnTheWorkerThread) {
    // The names are deliberately out of alphabetical order: a map sorted by name would put Alpha
    // first and fail the checks below.
    config.adapters = {{"Zeta", AdapterState::Ready}, {"Alpha", AdapterState::NotReady}, {"Mid", AdapterState::Ready}};
    StartService();
    struct Report {
        InitializationStatus status;
        std::thread::id thread;
    };
    // The promise carries both the status and the reporting thread's id across to the test, which
    // waits with a time limit so that a missing report fails instead of hanging.
    std::promise<Report> promise;
    auto future = promise.get_future();
    EXPECT_FALSE(service->IsInitialized());
    service->Initialize([&](const InitializationStatus& status) { promise.set_value({status, std::this_thread::get_id()}); });

    // No Tick needed: start-up completes on the worker's own.
    ASSERT_EQ(future.wait_for(seconds(30)), std::future_status::ready);
    const Report report = future.get();
    EXPECT_NE(report.thread, std::this_thread::get_id());
    EXPECT_EQ(report.thread, service->WorkerThreadId());
    const auto& map = report.status.GetAdapterStatusMap();
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0].first, "Zeta");
    EXPECT_EQ(map[1].first, "Alpha");
    EXPECT_EQ(map[2].first, "Mid");
    EXPECT_EQ(map[0].second.initializationState, AdapterState::Ready);
    EXPECT_EQ(map[1].second.initializationState, AdapterState::NotReady);
    EXPECT_FALSE(map[1].second.description.empty());
    EXPECT_TRUE(service->IsInitialized());
}

TEST_F(AdsServiceTest, InitialisationSetToNeverNeverReportsBackButLoadsStillWork) {
    config.initCompletes = false;
    StartService();
    bool called = false;  // read only after Flush, written (never) on the worker
    service->Initialize([&](const InitializationStatus&) { called = true; });
    // Tick takes a clock time, here far beyond any start-up delay, so a report that was merely
    // late would show up.
    service->Tick(1000.0);
    EXPECT_FALSE(called);
    EXPECT_FALSE(service->IsInitialized());
    // The checks inside Loaded are the point of this call; the advert itself is dropped. Loaded
    // moves the clock by an amount and not to a fixed time, so it works from 1000 as well.
    Loaded<InterstitialAd>();
}

TEST_F(AdsServiceTest, KeepsTheSettingsTheGameHandsOver) {
    StartService();
    EXPECT_FALSE(service->GetPauseOnBackground());
    service->SetPauseOnBackground(true);
    EXPECT_TRUE(service->GetPauseOnBackground());
    EXPECT_EQ(service->GetRequestConfiguration().tagForChildDirectedTreatment, TagForChildDirectedTreatment::Unspecified);
    // Replaces the whole configuration; the device list reads back complete and in the order
    // given.
    service->SetRequestConfiguration({TagForChildDirectedTreatment::Unspecified, {"SIMULATOR", "device-1"}});
    EXPECT_EQ(service->GetRequestConfiguration().testDeviceIds, (std::vector<std::string>{"SIMULATOR", "device-1"}));
}

// ---- loading -------------------------------------------------------------------------------

TEST_F(AdsServiceTest, LoadReportsAfterTheDelayAndRecordsTheRequest) {
    config.loadDelay = 2.0;
    StartService();
    auto ad = std::make_shared<InterstitialAd>("inter-unit", *service);
    Watch(*ad, log);
    ad->LoadAd(Request(true));
    // Tick is given the clock time itself, not a step. At 1.9 the load is still waiting, and at
    // exactly 2.0 it is due, so the end of the delay counts as reached.
    service->Tick(1.9);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(log.Take().empty());
    service->Tick(2.0);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(log.Take(), Events{"loaded"});

    // The record keeps what the game asked for, including the nonPersonalized flag passed as true
    // above.
    const auto requests = service->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, AdKind::Interstitial);
    EXPECT_EQ(requests[0].adUnitId, "inter-unit");
    EXPECT_EQ(requests[0].keywords, std::vector<std::string>{"sniper"});
    EXPECT_TRUE(requests[0].nonPersonalizedAds);
}

TEST_F(AdsServiceTest, WithoutFillEveryFormatReportsANoFillError) {
    config.fill = false;
    StartService();
    auto banner = std::make_shared<Banner>("b", AdSize::Banner(), AdPosition::TopRight, *service);
    auto interstitial = std::make_shared<InterstitialAd>("i", *service);
    auto rewarded = std::make_shared<RewardedAd>("r", *service);
    Watch(*banner, log);
    Watch(*interstitial, log);
    Watch(*rewarded, log);
    banner->LoadAd(Request());
    interstitial->LoadAd(Request());
    rewarded->LoadAd(Request());
    std::optional<AdError> riError, aoError;
    // Both start as true, so a callback that never ran would fail the check below just as one that
    // handed over an advert would.
    bool riAd = true, aoAd = true;
    // The static loads have no advert object to attach handlers to beforehand, so success and
    // failure come through one callback, with either an advert or an error. It writes these locals
    // on the worker; they are read after AdvanceTime has returned.
    RewardedInterstitialAd::Load("ri", Request(), [&](auto ad, const auto& error) { riAd = ad != nullptr; riError = error; }, *service);
    AppOpenAd::Load("ao", ScreenOrientation::Portrait, Request(), [&](auto ad, const auto& error) { aoAd = ad != nullptr; aoError = error; }, *service);
    service->AdvanceTime(config.loadDelay);

    // The three texts are alike, so this shows that three failures were reported but not which
    // advert came first.
    EXPECT_EQ(log.Take(), (Events{"failed_to_load:3", "failed_to_load:3", "failed_to_load:3"}));
    EXPECT_FALSE(banner->IsLoaded() || interstitial->IsLoaded() || rewarded->IsLoaded());
    EXPECT_FALSE(banner->IsVisible());
    ASSERT_TRUE(riError && aoError);
    EXPECT_FALSE(riAd || aoAd);
    EXPECT_EQ(riError->code, AdErrorCode::kNoFill);
    EXPECT_EQ(aoError->GetMessage(), "No fill.");
    EXPECT_NE(aoError->ToString().find("No fill."), std::string::npos);
    // Requests are recorded when they are made, so the five failed loads count too.
    EXPECT_EQ(service->Requests().size(), 5u);
}

// ---- showing -------------------------------------------------------------------------------

TEST_F(AdsServiceTest, ShowPutsTheAdvertOnScreenOnceOnly) {
    StartService();
    auto ad = Loaded<InterstitialAd>();
    ad->Show();
    // The screen state changes inside Show itself, while the events go out through the worker.
    // That is why this line needs no Flush but the log check below does.
    EXPECT_EQ(service->OnScreen(), "interstitial");  // at once, for the runner
    EXPECT_FALSE(ad->IsLoaded());
    service->Flush();
    EXPECT_EQ(log.Take(), (Events{"opening", "impression", "paid:USD:1000"}));
    // A click reports the kind that was clicked and leaves the advert on screen.
    EXPECT_EQ(service->ClickAdvert(), "interstitial");

    ad->Show();  // used up by the first show
    service->Flush();
    // The click made before the second Show is reported here as well, ahead of the failure,
    // because the log was last emptied before it.
    EXPECT_EQ(log.Take(), (Events{"clicked", "failed_to_show:" + std::to_string(AdErrorCode::kNotReady)}));

    EXPECT_EQ(service->EndAdvert(false), "interstitial");
    EXPECT_EQ(service->OnScreen(), "");
    service->Flush();
    EXPECT_EQ(log.Take(), Events{"closed"});
    EXPECT_EQ(service->EndAdvert(true), "");
    EXPECT_EQ(service->ClickAdvert(), "");
}

TEST_F(AdsServiceTest, ShowFailures) {
    StartService();
    auto notLoaded = std::make_shared<InterstitialAd>("i", *service);
    Watch(*notLoaded, log);
    // Showing without a load does not throw or pass silently; it arrives as an event with the
    // not-ready code.
    notLoaded->Show();
    service->Flush();
    EXPECT_EQ(log.Take(), Events{"failed_to_show:" + std::to_string(AdErrorCode::kNotReady)});

    auto first = Loaded<InterstitialAd>();
    auto second = Loaded<RewardedAd>();
    first->Show();
    second->Show();  // one advert on screen at a time; the second stays loaded
    service->Flush();
    EXPECT_EQ(log.Take(), (Events{"opening", "impression", "paid:USD:1000",
                                  "failed_to_show:" + std::to_string(AdErrorCode::kAlreadyShowing)}));
    // A refusal because the screen is taken does not use up the advert, so it can be shown later
    // without another load.
    EXPECT_TRUE(second->IsLoaded());
    EXPECT_EQ(service->OnScreen(), "interstitial");
    // Ending an interstitial with true adds no reward event: it has none to give, and the next log
    // check finds a plain "closed".
    service->EndAdvert(true);

    // SetConfig changes a running service, so the advert loaded under the old settings now meets a
    // show that fails.
    AdsConfig failing = config;
    failing.showSucceeds = false;
    service->SetConfig(failing);
    second->Show();
    EXPECT_EQ(service->OnScreen(), "");
    service->Flush();
    // "closed" belongs to the first advert, ended above without a Flush, and so comes ahead of the
    // second one's failure.
    EXPECT_EQ(log.Take(), (Events{"closed", "failed_to_show:" + std::to_string(AdErrorCode::kInternalError)}));
    // Unlike the refusal while another advert was showing, a show that was tried and failed does
    // use up the advert.
    EXPECT_FALSE(second->IsLoaded());
}

TEST_F(AdsServiceTest, RewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    config.rewardType = "cash";
    config.rewardAmount = 50;
    // The reward comes before "closed", so a game can settle it before it reacts to the closing.
    // Ended early, the video reports the closing alone.
    const struct {
        bool earned;
        Events ending;
    } cases[] = {{true, {"reward:cash:50", "closed"}}, {false, {"closed"}}};
    StartService();
    for (const auto& c : cases) {
        auto ad = Loaded<RewardedAd>();
        ad->Show();
        // The game drops a video once it asks for the next one; the one playing still reports.
        ad.reset();
        service->Flush();
        // Drops the events of the showing, leaving just the ending to compare.
        log.Take();
        EXPECT_EQ(service->EndAdvert(c.earned), "rewarded");
        service->Flush();
        EXPECT_EQ(log.Take(), c.ending) << "earned " << c.earned;
    }
}

TEST_F(AdsServiceTest, AnAdvertWhoseLengthRunsOutCountsAsWatched) {
    config.videoLength = 5.0;
    StartService();
    auto ad = Loaded<RewardedAd>();
    ad->Show();
    // Loading has already moved the clock, so the length is measured from this moment and not from
    // zero.
    const double shownAt = service->Now();
    service->Tick(shownAt + 4.9);
    EXPECT_EQ(service->OnScreen(), "rewarded");
    EXPECT_EQ(log.Take(), (Events{"opening", "impression", "paid:USD:1000"}));
    // At exactly five seconds the video is over and counts as watched, with no EndAdvert call. One
    // tenth earlier it was still on screen.
    service->Tick(shownAt + 5.0);
    EXPECT_EQ(service->OnScreen(), "");
    EXPECT_EQ(log.Take(), (Events{"reward:coins:10", "closed"}));
    EXPECT_EQ(service->EndAdvert(false), "");

    // Ended early, its expiry does not end the next one.
    auto next = Loaded<InterstitialAd>();
    next->Show();
    const double nextAt = service->Now();
    service->AdvanceTime(1.0);
    service->EndAdvert(true);
    service->Flush();
    log.Take();
    auto third = Loaded<InterstitialAd>();
    third->Show();
    // The second advert was ended after 1 s, but its expiry would have been at nextAt + 5. The
    // third was shown at nextAt + 1 or later, so it runs until at least nextAt + 6. At 5.5 the old
    // expiry has passed and the new one has not, so an advert missing here would mean the old
    // timer ended it.
    service->Tick(nextAt + 5.5);
    EXPECT_EQ(service->OnScreen(), "interstitial");
}

TEST_F(AdsServiceTest, TheClockNeverRunsBack) {
    StartService();
    service->Tick(10.0);
    // An earlier time is ignored, not an error, so timers already passed cannot come due a second
    // time.
    service->Tick(3.0);
    EXPECT_DOUBLE_EQ(service->Now(), 10.0);
}

// ---- banner --------------------------------------------------------------------------------

TEST_F(AdsServiceTest, BannerShowsItselfOnceLoadedAndReportsItsEvents) {
    StartService();
    auto banner = std::make_shared<Banner>("banner-unit", AdSize::Banner(), AdPosition::TopRight, *service);
    Watch(*banner, log);
    EXPECT_EQ(banner->GetSize(), (AdSize{320, 50}));
    banner->LoadAd(Request());
    // Nobody has hidden the banner; it is invisible because it has not loaded yet.
    EXPECT_FALSE(banner->IsVisible());
    service->AdvanceTime(config.loadDelay);
    // No Show call is needed: a successful load puts the banner up and is followed by its paid
    // event.
    EXPECT_EQ(log.Take(), (Events{"loaded", "paid"}));
    EXPECT_TRUE(banner->IsVisible());

    banner->Hide();
    EXPECT_FALSE(service->ClickBanner());  // nothing visible to click
    // Show after Hide brings the banner back without another load.
    banner->Show();
    banner->SetPosition(AdPosition::Bottom);
    // Banners() gives the state as it is now, so a move made after loading shows up in it at once.
    ASSERT_EQ(service->Banners().size(), 1u);
    EXPECT_EQ(service->Banners()[0].position, AdPosition::Bottom);
    EXPECT_TRUE(service->Banners()[0].visible);

    // The click opens the banner's page, which takes the screen under the kind "banner" until
    // EndAdvert closes it. The banner's opening and closed events are about that page, not about
    // the banner appearing.
    ASSERT_TRUE(service->ClickBanner());
    EXPECT_EQ(service->OnScreen(), "banner");
    EXPECT_EQ(service->EndAdvert(false), "banner");
    service->Flush();
    EXPECT_EQ(log.Take(), (Events{"opening", "closed"}));
    EXPECT_TRUE(banner->IsLoaded());  // a banner is not used up
}

TEST_F(AdsServiceTest, DestroyedBannerGoesQuietAndLeavesTheList) {
    StartService();
    auto first = std::make_shared<Banner>("b1", AdSize::Banner(), AdPosition::TopRight, *service);
    Watch(*first, log);
    first->LoadAd(Request());
    // The load is still waiting at this point, so its result has to be dropped when it comes due.
    first->Destroy();  // before its load came back
    auto second = std::make_shared<Banner>("b2", AdSize::Banner(), AdPosition::TopRight, *service);
    second->LoadAd(Request());
    service->AdvanceTime(config.loadDelay);
    // The second banner loads in this same step but is not watched, so an event here could come
    // only from the destroyed one.
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(first->IsVisible());
    const auto banners = service->Banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].adUnitId, "b2");
    first->LoadAd(Request());
    // The two requests are the ones made by b1 before it was destroyed and by b2; the late call
    // adds no third.
    EXPECT_EQ(service->Requests().size(), 2u);  // a destroyed banner asks for nothing
}

// ---- rewarded interstitial, app-open, ad inspector -----------------------------------------

TEST_F(AdsServiceTest, RewardedInterstitialHandsOverTheAdvertAndItsReward) {
    StartService();
    std::promise<std::shared_ptr<RewardedInterstitialAd>> loaded;
    // This callback runs on the worker, so the advert is passed to the test through the promise.
    RewardedInterstitialAd::Load("ri-unit", Request(), [&](auto ad, const auto& error) {
        EXPECT_FALSE(error);
        loaded.set_value(ad);
    }, *service);
    service->AdvanceTime(config.loadDelay);
    // The future may be fetched after the value was set, because the promise keeps it until then.
    auto future = loaded.get_future();
    ASSERT_EQ(future.wait_for(seconds(30)), std::future_status::ready);
    auto ad = future.get();
    ASSERT_TRUE(ad && ad->CanShowAd());
    EXPECT_EQ(service->Requests().at(0).kind, AdKind::RewardedInterstitial);
    Watch(*ad, log);

    // The reward handler belongs to this one showing and is passed to Show, where RewardedAd has
    // an event to subscribe to.
    ad->Show([&](const Reward& reward) { log.Add("reward:" + std::to_string(reward.amount)); });
    EXPECT_EQ(service->OnScreen(), "rewarded_interstitial");
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_EQ(service->EndAdvert(true), "rewarded_interstitial");
    service->Flush();
    // Nothing was flushed since the showing began, so the whole life of the advert is one list.
    // The expected amount goes through to_string as a double, matching the six decimals the
    // handler writes.
    EXPECT_EQ(log.Take(), (Events{"presented", "impression", "paid", "reward:" + std::to_string(10.0), "dismissed"}));
}

TEST_F(AdsServiceTest, AppOpenAdvertHasNoRewardAndGoesQuietWhenDestroyedOnScreen) {
    StartService();
    std::shared_ptr<AppOpenAd> ad;
    AppOpenAd::Load("ao-unit", ScreenOrientation::Portrait, Request(), [&](auto loaded, const auto&) { ad = loaded; }, *service);
    service->AdvanceTime(config.loadDelay);  // returns once the callback has run
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->GetOrientation(), ScreenOrientation::Portrait);
    Watch(*ad, log);
    ad->Show();
    // Runs the advert to its full length. It counts as watched, yet there is no reward among the
    // events.
    service->AdvanceTime(config.videoLength);
    EXPECT_EQ(log.Take(), (Events{"presented", "impression", "paid", "dismissed"}));

    std::shared_ptr<AppOpenAd> other;
    AppOpenAd::Load("ao-unit", ScreenOrientation::Portrait, Request(), [&](auto loaded, const auto&) { other = loaded; }, *service);
    service->AdvanceTime(config.loadDelay);
    ASSERT_TRUE(other);
    Watch(*other, log);
    other->Show();
    service->Flush();
    EXPECT_EQ(log.Take(), (Events{"presented", "impression", "paid"}));
    // Destroying the advert while it shows frees the screen at once and reports no dismissal.
    other->Destroy();
    EXPECT_EQ(service->OnScreen(), "");
    // Moves past the time when the destroyed advert would have run out, to show that this stays
    // quiet as well.
    service->AdvanceTime(config.videoLength);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(AdsServiceTest, AdInspectorFailsBeforeStartUpAndOtherwiseReportsItsClosing) {
    StartService();
    std::vector<std::optional<AdError>> results;  // written on the worker, read after Flush
    auto record = [&](const std::optional<AdError>& error) { results.push_back(error); };
    // Before start-up the inspector does not open; the callback is still called, with an error
    // that says why.
    service->OpenAdInspector(record);
    service->Flush();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    EXPECT_FALSE(results[0]->GetMessage().empty());

    std::promise<void> started;
    // The inspector needs a completed start-up, so the test waits for the report before it tries
    // again.
    service->Initialize([&](const InitializationStatus&) { started.set_value(); });
    ASSERT_EQ(started.get_future().wait_for(seconds(30)), std::future_status::ready);
    service->OpenAdInspector(record);
    EXPECT_EQ(service->OnScreen(), "ad_inspector");
    service->Flush();
    // Opening reports nothing by itself: the one result is still the earlier failure, and the
    // callback waits for the inspector to close.
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(service->EndAdvert(false), "ad_inspector");
    service->Flush();
    ASSERT_EQ(results.size(), 2u);
    // An empty error means that it opened and was closed normally.
    EXPECT_FALSE(results[1]);
}

// ---- threads and lifetime ------------------------------------------------------------------

TEST_F(AdsServiceTest, HandlersPostToTheMainThreadThroughTheDispatcher) {
    StartService();
    MainThreadDispatcher dispatcher;
    auto ad = std::make_shared<RewardedAd>("r", *service);
    std::vector<std::string> onMain;  // touched only by dispatched actions
    std::thread::id rewardThread;
    // Runs on the worker: it notes the thread and leaves the real work to the dispatcher, as a
    // game's handler would.
    ad->OnUserEarnedReward() += [&](const Reward&) {
        rewardThread = std::this_thread::get_id();
        dispatcher.Post([&] { onMain.push_back("reward"); });
    };
    // The posted action keeps a copy of ad, so the advert is alive when the action runs later on
    // the main thread.
    ad->OnAdLoaded() += [&] { dispatcher.Post([&, ad] { onMain.push_back("loaded"); ad->Show(); }); };
    ad->LoadAd(Request());
    service->AdvanceTime(config.loadDelay);
    // The load has been reported, but the action is only queued. It runs when this thread drains
    // the dispatcher.
    EXPECT_TRUE(onMain.empty());
    // RunPending returns how many actions it ran. This one also calls Show, so the video starts
    // from here and the next step can run it to its end.
    EXPECT_EQ(dispatcher.RunPending(), 1u);  // the frame's drain: shows the video
    service->AdvanceTime(config.videoLength);
    EXPECT_EQ(rewardThread, service->WorkerThreadId());
    EXPECT_EQ(dispatcher.RunPending(), 1u);
    EXPECT_EQ(onMain, (std::vector<std::string>{"loaded", "reward"}));
    ad->OnAdLoaded().Clear();  // its handler holds the advert
}

TEST_F(AdsServiceTest, ShutdownWithPendingWorkReportsNothingAndLetsGoOfEverything) {
    config.loadDelay = 100.0;
    StartService();
    // The handler holds a copy of the token. Once the test gives up its own, watched expires
    // exactly when the handler is destroyed, which shows whether anything is still being kept.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = token;
    std::weak_ptr<RewardedAd> pendingAd;
    {
        auto loading = std::make_shared<RewardedAd>("r", *service);
        loading->OnAdLoaded() += [this, token] { log.Add("loaded"); };
        loading->LoadAd(Request());
        pendingAd = loading;
    }
    token.reset();
    EXPECT_FALSE(pendingAd.expired());  // the service holds it while it loads

    // Later loads come due at once, while the one already waiting keeps its 100 s. It is therefore
    // still pending when the service goes, next to an advert on screen.
    config.loadDelay = 0.0;
    service->SetConfig(config);
    auto onScreen = Loaded<InterstitialAd>();
    onScreen->Show();
    service->OpenAdInspector([&](const std::optional<AdError>&) { log.Add("inspector"); });
    // Lets all earlier events arrive and clears them, so the check after the reset sees just what
    // the shutdown itself reports.
    service->Flush();
    log.Take();

    // Destroys the service with a load pending and an advert showing. The pending load's advert
    // and its handler must be released without being called.
    service.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(pendingAd.expired());
    EXPECT_TRUE(log.Take().empty());
    // An advert that outlives its service goes quiet.
    onScreen->Show();
    onScreen->LoadAd(Request());
    EXPECT_FALSE(onScreen->IsLoaded());
}

TEST(AdsServiceInstance, EachWorldHasItsOwnAndResetStartsItAfresh) {
    // Has to exist before Instance() is called, as the instance belongs to the current world.
    World world;
    AdsService& service = AdsService::Instance();
    AdsConfig config;
    config.loadDelay = 1.0;
    service.Reset(config);
    auto old = std::make_shared<InterstitialAd>("old");
    old->LoadAd(Request());
    EXPECT_EQ(service.Requests().size(), 1u);

    config.fill = false;
    // Reset clears the record and the clock and takes the new settings, but the service object
    // stays the same, so the reference above remains usable.
    service.Reset(config);
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_DOUBLE_EQ(service.Now(), 0.0);
    EXPECT_FALSE(service.GetConfig().fill);
    // Well past the old advert's 1 s delay: its load was dropped by the reset and does not come
    // back as either success or failure.
    service.Tick(5.0);
    EXPECT_FALSE(old->IsLoaded());
    // An advert made before the reset is cut off from the fresh service, so its request is not
    // recorded.
    old->LoadAd(Request());
    EXPECT_TRUE(service.Requests().empty());

    auto current = std::make_shared<InterstitialAd>("current");
    current->LoadAd(Request());
    {
        // While a second world exists, Instance() means that world's service. When it goes out of
        // scope the first one is current again, with its single request untouched.
        World other;
        EXPECT_NE(&AdsService::Instance(), &service);
        EXPECT_TRUE(AdsService::Instance().Requests().empty()) << "another world's loads are not seen";
    }
    EXPECT_EQ(&AdsService::Instance(), &service);
    EXPECT_EQ(service.Requests().size(), 1u);
}

}  // namespace
}  // namespace cw
