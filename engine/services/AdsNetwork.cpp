/*
 * Plays an ads network in-process: requests become timed actions on a simulated clock, and one
 * worker thread runs them and calls the adverts' handlers. Timers are ordered by due time and then
 * by order of asking, and nothing falls due until Tick moves the clock. Tick then blocks until the
 * worker has run what is due, so results appear at a definite point for the caller. Loads queue
 * their outcome directly, while shows, banner clicks and the ad inspector go through Present,
 * which fills the single on-screen slot until it expires, is ended or its advert is destroyed. One
 * mutex guards this state and is released while an action runs, so handlers can call back in.
 */
#include "engine/services/AdsNetwork.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/services/Advert.h"
#include "engine/services/Banner.h"

namespace cw {
namespace {

const char* const kErrorDomain = "cw.ads";

AdError MakeError(int code, std::string message) { return AdError{code, kErrorDomain, std::move(message)}; }

}  // namespace

AdsNetwork::AdsNetwork(AdsConfig config) : config(std::move(config)) {
    // Held while starting so the worker cannot look at anything before it is all set.
    std::lock_guard lock(mutex);
    // The worker writes to the log of the engine that made the network, never to another's.
    worker = std::thread([this, book = Log::CurrentBook()] {
        const ThreadLogScope logScope(book);
        Run();
    });
    // Run's first act is to take the mutex held here, so the worker sees this id before any
    // handler can reach Flush or Shutdown, which read it without the lock.
    workerId = worker.get_id();
}

AdsNetwork::~AdsNetwork() { Shutdown(); }

// The first call stops and joins the worker; later ones, such as the destructor's after an
// explicit shutdown, return at the flag. Timers still queued are dropped without running, so their
// handlers hear nothing. The worker may not come here, since it would be joining itself.
void AdsNetwork::Shutdown() {
    assert(std::this_thread::get_id() != workerId &&
           "do not reset or destroy the ads service from one of its own handlers: post it to the main thread");
    {
        std::lock_guard lock(mutex);
        if (stopping) return;
        stopping = true;
    }
    wake.notify_all();
    // A thread blocked in Flush must be let go too: its condition accepts stopping even with due
    // timers left.
    idle.notify_all();
    if (worker.joinable()) worker.join();
    // Adverts and handlers held by the queue are released outside the lock: their destructors
    // may call back into the service.
    std::map<TimerKey, Timer> dropped;
    std::optional<Presentation> shown;
    {
        std::lock_guard lock(mutex);
        dropped.swap(timers);
        shown.swap(onScreen);
    }
}

// ---- the worker ----------------------------------------------------------------------------

bool AdsNetwork::HasDueTimer() const { return !timers.empty() && timers.begin()->first.first <= now; }

void AdsNetwork::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || HasDueTimer(); });
        if (stopping) break;
        // Extracting the node hands the action to the worker alone. From here Destroy can no
        // longer cancel it, which is why the load and show actions ask IsDestroyed themselves.
        auto node = timers.extract(timers.begin());
        // Covers the gap in which the timer has left the map but its action has not finished;
        // without it Flush would return too early.
        busy = true;
        lock.unlock();
        node.mapped().action();
        node.mapped().action = nullptr;  // release what it captured before taking the lock again
        lock.lock();
        busy = false;
        // The action may have scheduled more work that is already due, so waiters are woken after
        // the last of it.
        if (!HasDueTimer()) idle.notify_all();
    }
    busy = false;
    idle.notify_all();
}

// The caller must hold the mutex. The running number keeps keys unique and makes actions with the
// same due time run in the order they were scheduled.
AdsNetwork::TimerKey AdsNetwork::Schedule(double due, const void* owner, std::function<void()> action) {
    const TimerKey key{due, nextTimer++};
    timers.emplace(key, Timer{owner, std::move(action)});
    // A later timer needs no wake-up here, because Tick gives one when the clock reaches it.
    if (due <= now) wake.notify_one();
    return key;
}

// ---- settings ------------------------------------------------------------------------------

void AdsNetwork::SetConfig(AdsConfig newConfig) {
    std::lock_guard lock(mutex);
    // Loads and shows already under way keep the values they captured; a changed videoLength
    // likewise leaves an advert on screen with its old expiry.
    config = std::move(newConfig);
}

AdsConfig AdsNetwork::GetConfig() const {
    std::lock_guard lock(mutex);
    return config;
}

void AdsNetwork::SetPauseOnBackground(bool pause) {
    std::lock_guard lock(mutex);
    pauseOnBackground = pause;
}

bool AdsNetwork::GetPauseOnBackground() const {
    std::lock_guard lock(mutex);
    return pauseOnBackground;
}

void AdsNetwork::SetRequestConfiguration(RequestConfiguration configuration) {
    std::lock_guard lock(mutex);
    requestConfiguration = std::move(configuration);
}

RequestConfiguration AdsNetwork::GetRequestConfiguration() const {
    std::lock_guard lock(mutex);
    return requestConfiguration;
}

// ---- start-up and the ad inspector ---------------------------------------------------------

void AdsNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    std::lock_guard lock(mutex);
    if (!config.initCompletes) return;  // the SDK that never reports back
    InitializationStatus status;
    for (const auto& adapter : config.adapters) {
        const bool ready = adapter.state == AdapterState::Ready;
        status.adapterStatusMap.emplace_back(
            adapter.name, AdapterStatus{adapter.state, ready ? "Ready." : "Adapter not ready.", 0});
    }
    // Queued even though it is due at once, so the callback runs on the worker and never inside
    // this call, where the mutex is held.
    Schedule(now, nullptr, [this, status = std::move(status), onComplete = std::move(onComplete)] {
        {
            std::lock_guard lock(mutex);
            // Set before the callback, so a handler that opens the ad inspector straight away is
            // not refused.
            initialized = true;
        }
        if (onComplete) onComplete(status);
    });
}

bool AdsNetwork::IsInitialized() const {
    std::lock_guard lock(mutex);
    return initialized;
}

void AdsNetwork::OpenAdInspector(std::function<void(const std::optional<AdError>&)> onClosed) {
    std::lock_guard lock(mutex);
    std::optional<AdError> error;
    if (!initialized) error = MakeError(AdErrorCode::kInternalError, "The ad inspector cannot open before the ads SDK has started.");
    else if (onScreen) error = MakeError(AdErrorCode::kInternalError, "The ad inspector cannot open while an advert is on screen.");
    if (error) {
        Schedule(now, nullptr, [onClosed = std::move(onClosed), error = *error] {
            if (onClosed) onClosed(error);
        });
        return;
    }
    // The inspector takes the same slot as an advert. Its null owner means no Destroy can remove
    // it, and its empty click makes ClickAdvert return an empty name.
    Present(AdKind::AdInspector, nullptr, nullptr, nullptr, [onClosed = std::move(onClosed)](bool) {
        if (onClosed) onClosed(std::nullopt);
    });
}

// ---- loading and showing -------------------------------------------------------------------

void AdsNetwork::Load(const std::shared_ptr<Advert>& advert, const AdRequest& request) {
    std::lock_guard lock(mutex);
    if (stopping) return;
    const AdKind kind = advert->GetKind();
    // Recorded before the outcome is known, so unfilled requests are listed too.
    requests.push_back({kind, advert->GetAdUnitId(), request.keywords, request.nonPersonalizedAds,
                        requestConfiguration.testDeviceIds, requestConfiguration.tagForChildDirectedTreatment});
    if (kind == AdKind::Banner) {
        std::erase_if(banners, [](const auto& weak) { return weak.expired(); });
        // Compared by owner so no strong reference is made, and so none dropped, under the lock.
        const bool known = std::any_of(banners.begin(), banners.end(), [&](const auto& weak) {
            // Two pointers share an owner when neither orders before the other. A banner that
            // loads again therefore keeps its one entry.
            return !weak.owner_before(advert) && !advert.owner_before(weak);
        });
        if (!known) banners.push_back(std::static_pointer_cast<Banner>(advert));
    }
    // The outcome is fixed when asked, as a network answers the request it was sent.
    const bool fill = config.fill;
    const PaidValue value{config.paidCurrencyCode, config.paidValue};
    // With the default delay of 0.1, a load asked at clock 2.0 is due at 2.1, so Tick(2.05) leaves
    // it waiting. The captured pointer keeps the advert alive until then.
    Schedule(now + config.loadDelay, advert.get(), [advert, fill, value] {
        if (advert->IsDestroyed()) return;
        if (!fill) {
            advert->OnLoadFinished(MakeError(AdErrorCode::kNoFill, "No fill."));
            return;
        }
        // Set before the report, so a handler that calls Show at once finds the advert ready.
        advert->loaded = true;
        advert->OnLoadFinished(std::nullopt);
        // A banner appears as soon as it has loaded, which is its impression.
        if (advert->GetKind() == AdKind::Banner && !advert->IsDestroyed()) {
            // IsDestroyed is asked a second time above because the load handler may have destroyed
            // the banner.
            advert->OnImpression();
            advert->OnPaid(value);
        }
    });
}

void AdsNetwork::Show(const std::shared_ptr<Advert>& advert) {
    std::lock_guard lock(mutex);
    if (stopping || advert->IsDestroyed()) return;
    std::optional<AdError> error;
    // The order of the tests matters: an advert refused because another is showing stays loaded
    // and can be shown later.
    if (!advert->loaded) error = MakeError(AdErrorCode::kNotReady, "The ad is not ready to be shown.");
    else if (onScreen) error = MakeError(AdErrorCode::kAlreadyShowing, "Another advert is already on screen.");
    else if (!config.showSucceeds) {
        // A full-screen advert is used up by a show that reached the network, whatever came of it.
        advert->loaded = false;
        error = MakeError(AdErrorCode::kInternalError, "The ad failed to show.");
    }
    if (error) {
        Schedule(now, advert.get(), [advert, error = *error] { advert->OnFailedToShow(error); });
        return;
    }
    // One load pays for one show; the advert must be loaded again before the next.
    advert->loaded = false;
    const PaidValue value{config.paidCurrencyCode, config.paidValue};
    const Reward reward{config.rewardType, config.rewardAmount};
    Present(
        advert->GetKind(), advert.get(),
        [advert, value] {
            if (advert->IsDestroyed()) return;
            advert->OnOpened();
            advert->OnImpression();
            advert->OnPaid(value);
        },
        [advert] {
            if (!advert->IsDestroyed()) advert->OnClicked();
        },
        [advert, reward](bool earned) {
            if (advert->IsDestroyed()) return;
            // The reward comes before the close. `earned` is true when the advert runs out and
            // otherwise whatever EndAdvert was given.
            if (earned && IsRewardedKind(advert->GetKind())) advert->OnEarnedReward(reward);
            advert->OnClosed();
        });
}

// The caller must hold the mutex and have checked that nothing is on screen, as the slot is
// overwritten.
void AdsNetwork::Present(AdKind kind, const void* owner, std::function<void()> opened, std::function<void()> click,
                         std::function<void(bool)> finish) {
    const std::uint64_t id = ++nextPresentation;
    if (opened) Schedule(now, owner, std::move(opened));
    // Scheduled after `opened`, so even a videoLength of 0 reports the opening first. With the
    // default 5.0, an advert shown at clock 10 expires at 15.
    const TimerKey expiry = Schedule(now + config.videoLength, owner, [this, id] { Expire(id); });
    onScreen = Presentation{kind, owner, id, expiry, std::move(click), std::move(finish)};
}

void AdsNetwork::Expire(std::uint64_t presentationId) {
    std::optional<Presentation> shown;
    {
        std::lock_guard lock(mutex);
        // The worker may already have taken this expiry when EndAdvert ended presentation 1 and a
        // new show began presentation 2; the id stops the late expiry from closing the newcomer.
        if (!onScreen || onScreen->id != presentationId) return;
        shown.swap(onScreen);
    }
    // The slot is already empty and the lock released, so a close handler can show the next
    // advert.
    if (shown->finish) shown->finish(true);
}

// Cancels the advert's queued actions and takes it off screen without calling finish, so no close
// is reported.
void AdsNetwork::Destroy(const Advert& advert) {
    std::map<TimerKey, Timer> cancelled;  // released outside the lock
    std::optional<Presentation> removed;
    std::lock_guard lock(mutex);
    for (auto it = timers.begin(); it != timers.end();) {
        // The iterator steps on before its element is extracted, which would invalidate it.
        if (it->second.owner == &advert) cancelled.insert(timers.extract(it++));
        else ++it;
    }
    if (onScreen && onScreen->owner == &advert) removed.swap(onScreen);
    // The cancelled timers may have been the last due ones a Flush was waiting for. If the worker
    // is busy, it gives this notice itself.
    if (!HasDueTimer() && !busy) idle.notify_all();
    // `lock` is declared last so it is released before `cancelled` and `removed` are destroyed.
}

// ---- clock ---------------------------------------------------------------------------------

void AdsNetwork::Tick(double nowSeconds) {
    {
        std::lock_guard lock(mutex);
        // The clock never runs backwards; an earlier time is ignored. Actions run after the step
        // count from the new time: after Tick(10), a load asked by a handler is due at 10.1, not
        // within this Tick.
        if (nowSeconds > now) now = nowSeconds;
        if (HasDueTimer()) wake.notify_one();
    }
    Flush();
}

double AdsNetwork::Now() const {
    std::lock_guard lock(mutex);
    return now;
}

void AdsNetwork::Flush() {
    // On the worker this would wait for its own action to end, so a handler's Tick or Flush
    // returns without waiting.
    if (std::this_thread::get_id() == workerId) return;
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return stopping || (!busy && !HasDueTimer()); });
}

// ---- controls and records ------------------------------------------------------------------

std::string AdsNetwork::OnScreen() const {
    std::lock_guard lock(mutex);
    return onScreen ? std::string(AdKindName(onScreen->kind)) : std::string();
}

std::optional<double> AdsNetwork::OnScreenSecondsLeft() const {
    std::lock_guard lock(mutex);
    if (!onScreen) return std::nullopt;
    // The clock can pass the expiry before the worker acts on it: with expiry 15, clock 12 gives 3
    // and clock 16 gives 0 rather than -1.
    return std::max(0.0, onScreen->expiry.first - now);
}

std::string AdsNetwork::EndAdvert(bool earned) {
    std::optional<Presentation> shown;  // released after the lock
    std::lock_guard lock(mutex);
    if (!onScreen) return {};
    shown.swap(onScreen);
    // Does nothing if the worker has already taken the expiry; Expire then finds the slot changed
    // and returns.
    timers.erase(shown->expiry);
    // Keeps the owner so Destroy can still cancel it, and sorts after a pending opening, so opened
    // still precedes closed.
    Schedule(now, shown->owner, [finish = std::move(shown->finish), earned] {
        if (finish) finish(earned);
    });
    return std::string(AdKindName(shown->kind));
}

bool AdsNetwork::ClickBanner(const std::string& adUnitId) {
    std::vector<std::shared_ptr<Banner>> held;  // released after the lock, see Banners
    std::lock_guard lock(mutex);
    if (stopping || onScreen) return false;
    // Searches from the newest entry back, so among several matches the last one added is clicked.
    // An empty adUnitId matches any banner.
    for (auto it = banners.rbegin(); it != banners.rend(); ++it) {
        auto banner = held.emplace_back(it->lock());
        if (!banner || banner->IsDestroyed() || !banner->IsLoaded() || !banner->IsVisible()) continue;
        if (!adUnitId.empty() && banner->GetAdUnitId() != adUnitId) continue;
        std::shared_ptr<Advert> advert = banner;
        // The page a banner opens fills the on-screen slot like a full-screen advert, so shows are
        // refused until it closes. No reward is given, so `earned` is ignored.
        Present(
            AdKind::Banner, advert.get(), [advert] { advert->OnOpened(); }, nullptr,
            [advert](bool) { advert->OnClosed(); });
        return true;
    }
    return false;
}

std::string AdsNetwork::ClickAdvert() {
    std::lock_guard lock(mutex);
    if (!onScreen || !onScreen->click) return {};
    // The click action is copied, not moved, so the advert stays on screen and can be clicked
    // again.
    Schedule(now, onScreen->owner, onScreen->click);
    return std::string(AdKindName(onScreen->kind));
}

std::vector<AdRequestRecord> AdsNetwork::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

void AdsNetwork::ClearRequests() {
    std::lock_guard lock(mutex);
    requests.clear();
    // The read mark is an index into the list and must go back to the start with it.
    requestsRead = 0;
}

std::vector<AdRequestRecord> AdsNetwork::TakeUnreadRequests() {
    std::lock_guard lock(mutex);
    // With 5 requests recorded and 3 already read, this returns the last 2, and a second call
    // returns none. Requests() does not move the mark.
    std::vector<AdRequestRecord> out(requests.begin() + std::ptrdiff_t(std::min(requestsRead, requests.size())), requests.end());
    requestsRead = requests.size();
    return out;
}

std::vector<BannerEventRecord> AdsNetwork::TakeBannerEvents() {
    std::lock_guard lock(mutex);
    return std::exchange(bannerEvents, {});
}

void AdsNetwork::NoteBanner(BannerEventRecord event) {
    std::lock_guard lock(mutex);
    // Bounded: a game that toggles a banner every frame for hours without anyone reading.
    if (bannerEvents.size() >= 4096) bannerEvents.erase(bannerEvents.begin());
    bannerEvents.push_back(std::move(event));
}

// Lists banners in the order of their first load, including those still waiting for a result.
// Expired entries are skipped here and removed by the next banner load.
std::vector<BannerState> AdsNetwork::Banners() const {
    // The game may drop a banner meanwhile; the last reference must not go inside the lock.
    std::vector<std::shared_ptr<Banner>> held;
    std::lock_guard lock(mutex);
    std::vector<BannerState> states;
    for (const auto& weak : banners) {
        auto banner = held.emplace_back(weak.lock());
        if (!banner || banner->IsDestroyed()) continue;
        states.push_back({banner->GetAdUnitId(), banner->IsLoaded(), banner->IsVisible(), banner->GetPosition(), banner->GetSize()});
    }
    return states;
}

}  // namespace cw
