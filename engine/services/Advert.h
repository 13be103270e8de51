// What every advert format shares: its ad unit, its link to the ads service, whether it is loaded,
// and the hooks through which the service reports to it, always on the service's worker thread.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/AdsTypes.h"

namespace cw {

class AdsNetwork;
class AdsService;

// Create every advert with std::make_shared: the service keeps it alive while it loads and while it
// is on screen, even after the game has let go of it.
class Advert : public std::enable_shared_from_this<Advert> {
public:
    virtual ~Advert() = default;
    Advert(const Advert&) = delete;
    Advert& operator=(const Advert&) = delete;

    AdKind GetKind() const { return kind; }
    const std::string& GetAdUnitId() const { return adUnitId; }
    bool IsDestroyed() const { return destroyed.load(); }

protected:
    Advert(AdsService& service, AdKind kind, std::string adUnitId);

    // Loaded and not yet shown (a full-screen advert shows once) nor destroyed.
    bool IsReady() const { return loaded.load() && !destroyed.load(); }
    void RequestLoad(const AdRequest& request);
    void RequestShow();
    // Nothing still to come is reported after this (an event the worker is delivering at that very
    // moment may still arrive); an advert on screen leaves it silently.
    void DestroyAdvert();
    // Empty once the service was reset or shut down.
    std::shared_ptr<AdsNetwork> LockNetwork() const { return network.lock(); }

    // ---- hooks, called on the service's worker thread ----
    virtual void OnLoadFinished(const std::optional<AdError>& error) = 0;
    virtual void OnOpened() {}
    virtual void OnImpression() {}
    virtual void OnPaid(const PaidValue&) {}
    virtual void OnClicked() {}
    virtual void OnFailedToShow(const AdError&) {}
    virtual void OnEarnedReward(const Reward&) {}
    virtual void OnClosed() {}

private:
    friend class AdsNetwork;

    std::shared_ptr<Advert> Self();

    // Weak: an advert the game still holds after the service was reset or shut down goes quiet.
    const std::weak_ptr<AdsNetwork> network;
    const AdKind kind;
    const std::string adUnitId;
    std::atomic<bool> loaded{false};
    std::atomic<bool> destroyed{false};
};

}  // namespace cw
