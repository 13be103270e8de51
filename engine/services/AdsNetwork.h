// The simulated ad network behind AdsService: a worker thread that reports every result and event,
// a timer queue on the service's own clock for load delays and advert lengths, and the one
// full-screen advert that can be on screen at a time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services/AdsConfig.h"
#include "engine/services/AdsTypes.h"

namespace cw {

class Advert;
class Banner;

class AdsNetwork {
public:
    explicit AdsNetwork(AdsConfig config);
    // Stops and joins the worker; pending timers are dropped without being reported.
    ~AdsNetwork();
    AdsNetwork(const AdsNetwork&) = delete;
    AdsNetwork& operator=(const AdsNetwork&) = delete;

    void Shutdown();

    // ---- settings ----
    void SetConfig(AdsConfig config);
    AdsConfig GetConfig() const;
    void SetPauseOnBackground(bool pause);
    bool GetPauseOnBackground() const;
    void SetRequestConfiguration(RequestConfiguration configuration);
    RequestConfiguration GetRequestConfiguration() const;

    // ---- the SDK's own operations ----
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool IsInitialized() const;
    void OpenAdInspector(std::function<void(const std::optional<AdError>&)> onClosed);

    // ---- called by the advert classes ----
    void Load(const std::shared_ptr<Advert>& advert, const AdRequest& request);
    void Show(const std::shared_ptr<Advert>& advert);
    void Destroy(const Advert& advert);

    // ---- clock ----
    // Moves the clock forward (never back) and waits until everything due has been reported.
    void Tick(double nowSeconds);
    double Now() const;
    // Waits until the worker has reported everything due by the current clock. Returns at once
    // when called from the worker itself (from inside a handler).
    void Flush();
    std::thread::id WorkerThreadId() const { return workerId; }

    // ---- controls and records for tests and the scenario runner ----
    std::string OnScreen() const;
    // Seconds of the service's clock until the advert on screen ends by itself; none when none is.
    std::optional<double> OnScreenSecondsLeft() const;
    std::string EndAdvert(bool earned);
    bool ClickBanner(const std::string& adUnitId = {});
    std::string ClickAdvert();
    std::vector<AdRequestRecord> Requests() const;
    void ClearRequests();
    std::vector<BannerState> Banners() const;
    // The requests and banner changes not taken by an earlier call (the runner's "ads_requests").
    std::vector<AdRequestRecord> TakeUnreadRequests();
    std::vector<BannerEventRecord> TakeBannerEvents();
    // Called by Banner when it comes on screen, leaves it or is destroyed.
    void NoteBanner(BannerEventRecord event);

private:
    using TimerKey = std::pair<double, std::uint64_t>;  // due time, then order of scheduling
    struct Timer {
        const void* owner = nullptr;  // the advert it reports to, so Destroy can cancel it
        std::function<void()> action;
    };
    struct Presentation {
        AdKind kind = AdKind::Interstitial;
        const void* owner = nullptr;
        std::uint64_t id = 0;
        TimerKey expiry;
        std::function<void()> click;
        std::function<void(bool earned)> finish;
    };

    void Run();
    bool HasDueTimer() const;
    TimerKey Schedule(double due, const void* owner, std::function<void()> action);
    void Present(AdKind kind, const void* owner, std::function<void()> opened, std::function<void()> click,
                 std::function<void(bool)> finish);
    void Expire(std::uint64_t presentationId);

    mutable std::mutex mutex;
    std::condition_variable wake;  // the worker: a timer is due, or stop
    std::condition_variable idle;  // Flush: nothing due is left
    AdsConfig config;
    double now = 0.0;
    std::uint64_t nextTimer = 0;
    std::uint64_t nextPresentation = 0;
    std::map<TimerKey, Timer> timers;
    bool busy = false;
    bool stopping = false;
    bool initialized = false;
    bool pauseOnBackground = false;
    RequestConfiguration requestConfiguration;
    std::optional<Presentation> onScreen;
    std::vector<AdRequestRecord> requests;
    std::size_t requestsRead = 0;
    std::vector<BannerEventRecord> bannerEvents;
    std::vector<std::weak_ptr<Banner>> banners;
    std::thread worker;
    std::thread::id workerId;
};

}  // namespace cw
