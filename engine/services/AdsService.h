// The desktop stand-in for the phone platform's mobile ads SDK. It keeps the SDK's contract: start-up
// with an adapter status map, requests, the five advert formats and the ad inspector, and every
// result and event reported from the service's own worker thread, so callers post to the main thread
// (MainThreadDispatcher) whatever touches the game. Its behaviour comes from AdsConfig.
//
// Time: the service keeps its own clock, moved by Tick. The engine calls Tick(real seconds) once per
// frame, before MainThreadDispatcher::RunPending; tests and the scenario runner drive it directly.
// Load delays and advert lengths are counted on that clock, so a headless run is deterministic.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/AdsConfig.h"
#include "engine/services/AdsTypes.h"

namespace cw {

class AdsNetwork;

class AdsService {
public:
    explicit AdsService(AdsConfig config = {});
    // Stops and joins the worker; nothing pending is reported after this.
    ~AdsService();
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    // The current world's service (each world has its own); the advert classes use it unless
    // given another. Main thread.
    static AdsService& Instance();

    // Starts afresh with this configuration: adverts made before go quiet, pending work is dropped,
    // the clock, the records and the initialisation start over. Tests and the runner.
    void Reset(AdsConfig config);
    // Changes the behaviour of later start-ups, loads and shows; adverts already made stay.
    void SetConfig(AdsConfig config);
    AdsConfig GetConfig() const;

    // ---- the SDK's start-up ----------------------------------------------------------------

    // Whether the application is paused while a full-screen advert is displayed. The SDK honours
    // it on one phone platform only; the desktop stand-in behaves as the other: it only stores it.
    void SetPauseOnBackground(bool pause);
    bool GetPauseOnBackground() const;
    // Applies to every later request.
    void SetRequestConfiguration(RequestConfiguration configuration);
    RequestConfiguration GetRequestConfiguration() const;
    // onComplete runs on the worker thread with the adapter status map, in the configured order;
    // with "init": "never" it never runs.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool IsInitialized() const;

    // Opens the ad inspector; onClosed runs on the worker thread when it closes (no error), or at
    // once with an error when it cannot open (before start-up, or over an advert on screen).
    void OpenAdInspector(std::function<void(const std::optional<AdError>&)> onClosed);

    // ---- clock -----------------------------------------------------------------------------

    // Moves the service's clock to nowSeconds (never back) and waits until every result and event
    // due by then has been reported, so their posts are in the dispatcher before it runs.
    void Tick(double nowSeconds);
    void AdvanceTime(double seconds) { Tick(Now() + seconds); }
    double Now() const;
    // Waits until everything due by the current clock has been reported (a no-op on the worker).
    void Flush();
    // The thread every callback and event runs on.
    std::thread::id WorkerThreadId() const;

    // ---- controls for tests and the scenario runner ----------------------------------------

    // The full-screen thing on screen: AdKindName of it ("interstitial", "rewarded", ...,
    // "banner" for a clicked banner's page, "ad_inspector"), or "" for none.
    std::string OnScreen() const;
    // Seconds until the advert on screen ends by itself (its configured length); none when none is.
    std::optional<double> OnScreenSecondsLeft() const;
    // Ends what is on screen. earned=true lets it run to its end (a rewarded format reports its
    // reward, then closes); false closes it before the reward. Returns what was on screen, or "".
    std::string EndAdvert(bool earned);
    // Clicks the newest visible banner (of that ad unit, when one is named), opening its page on
    // screen; false when there is none or something is already on screen.
    bool ClickBanner(const std::string& adUnitId = {});
    // Clicks the full-screen advert on screen; returns its kind, or "" when none.
    std::string ClickAdvert();

    // Every load asked for since the start (or the last ClearRequests), oldest first.
    std::vector<AdRequestRecord> Requests() const;
    void ClearRequests();
    // The banners loaded at least once and not destroyed, oldest first.
    std::vector<BannerState> Banners() const;
    // What happened since the last call of each (the runner's "ads_requests"): the loads asked
    // for, and banners coming on screen, leaving it and being destroyed, oldest first.
    std::vector<AdRequestRecord> TakeUnreadRequests();
    std::vector<BannerEventRecord> TakeBannerEvents();

    // The network behind the service, for the advert classes.
    std::weak_ptr<AdsNetwork> Network() const;

private:
    std::shared_ptr<AdsNetwork> Current() const;

    mutable std::mutex mutex;  // guards only which network is current (Reset swaps it)
    std::shared_ptr<AdsNetwork> network;
};

}  // namespace cw
