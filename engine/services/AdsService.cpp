/*
 * Forwards the service's calls to the AdsNetwork that is current at that moment. Current copies
 * the shared pointer under the mutex, and the call itself then runs with the mutex released. Reset
 * can therefore swap in a new network during a call, while the copy keeps the old one alive until
 * that call returns.
 */
#include "engine/services/AdsService.h"

#include "engine/core/World.h"
#include "engine/services/AdsNetwork.h"

namespace cw {

AdsService::AdsService(AdsConfig config) : network(std::make_shared<AdsNetwork>(std::move(config))) {}

// Shut down explicitly because another holder of the shared pointer could delay the network's own
// destructor, and the worker has to stop now.
AdsService::~AdsService() {
    if (network) network->Shutdown();
}

namespace {
// Each world's ads stand-in, with its own worker thread.
struct WorldAds : WorldSubsystem {
    AdsService service;
};
}  // namespace

// Looked up through the current world on each call, so a reference kept across a change of world
// still points at the earlier world's service.
AdsService& AdsService::Instance() { return World::Current().GetSubsystem<WorldAds>().service; }

std::shared_ptr<AdsNetwork> AdsService::Current() const {
    std::lock_guard lock(mutex);
    return network;
}

void AdsService::Reset(AdsConfig config) {
    // Built before the lock is taken, so other callers wait for no more than the pointer swap.
    auto fresh = std::make_shared<AdsNetwork>(std::move(config));
    std::shared_ptr<AdsNetwork> old;
    {
        std::lock_guard lock(mutex);
        old = std::exchange(network, std::move(fresh));
    }
    // Outside the lock: a handler still running on the old worker may call into the service.
    old->Shutdown();
}

void AdsService::SetConfig(AdsConfig config) { Current()->SetConfig(std::move(config)); }
AdsConfig AdsService::GetConfig() const { return Current()->GetConfig(); }

// These settings live in the network, and Reset does not copy them across, so they have to be set
// again after it.
void AdsService::SetPauseOnBackground(bool pause) { Current()->SetPauseOnBackground(pause); }
bool AdsService::GetPauseOnBackground() const { return Current()->GetPauseOnBackground(); }
void AdsService::SetRequestConfiguration(RequestConfiguration configuration) {
    Current()->SetRequestConfiguration(std::move(configuration));
}
RequestConfiguration AdsService::GetRequestConfiguration() const { return Current()->GetRequestConfiguration(); }
void AdsService::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    Current()->Initialize(std::move(onComplete));
}
bool AdsService::IsInitialized() const { return Current()->IsInitialized(); }
void AdsService::OpenAdInspector(std::function<void(const std::optional<AdError>&)> onClosed) {
    Current()->OpenAdInspector(std::move(onClosed));
}

// Tick and Flush can wait for the worker. Since the service's mutex is not held meanwhile, a
// handler on that worker can call back into the service without a deadlock on it.
void AdsService::Tick(double nowSeconds) { Current()->Tick(nowSeconds); }
double AdsService::Now() const { return Current()->Now(); }
void AdsService::Flush() { Current()->Flush(); }
std::thread::id AdsService::WorkerThreadId() const { return Current()->WorkerThreadId(); }

std::string AdsService::OnScreen() const { return Current()->OnScreen(); }
std::optional<double> AdsService::OnScreenSecondsLeft() const { return Current()->OnScreenSecondsLeft(); }
std::string AdsService::EndAdvert(bool earned) { return Current()->EndAdvert(earned); }
bool AdsService::ClickBanner(const std::string& adUnitId) { return Current()->ClickBanner(adUnitId); }
std::string AdsService::ClickAdvert() { return Current()->ClickAdvert(); }
std::vector<AdRequestRecord> AdsService::Requests() const { return Current()->Requests(); }
void AdsService::ClearRequests() { Current()->ClearRequests(); }
std::vector<BannerState> AdsService::Banners() const { return Current()->Banners(); }
// Both calls consume what they return, so two readers would split the records between them.
std::vector<AdRequestRecord> AdsService::TakeUnreadRequests() { return Current()->TakeUnreadRequests(); }
std::vector<BannerEventRecord> AdsService::TakeBannerEvents() { return Current()->TakeBannerEvents(); }

// Weak, so holding it does not keep a replaced network alive: after Reset, lock() gives null once
// the last shared copy is gone.
std::weak_ptr<AdsNetwork> AdsService::Network() const { return Current(); }

}  // namespace cw
