// A banner advert: a strip at a fixed place on screen that shows itself once loaded and stays until
// hidden or destroyed. Events are raised on the ads service's worker thread.
#pragma once

#include <atomic>
#include <string>

#include "engine/services/AdEvent.h"
#include "engine/services/AdsService.h"
#include "engine/services/Advert.h"

namespace cw {

// Create with std::make_shared.
class Banner : public Advert {
public:
    Banner(std::string adUnitId, AdSize size, AdPosition position, AdsService& service = AdsService::Instance());

    // Loading again replaces what it shows; each load is recorded as a request.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    void Destroy();

    bool IsLoaded() const { return IsReady(); }
    bool IsVisible() const { return visible.load() && !IsDestroyed(); }
    AdPosition GetPosition() const { return position.load(); }
    AdSize GetSize() const { return size; }

    AdEvent<>& OnAdLoaded() { return onAdLoaded; }
    AdEvent<const AdError&>& OnAdFailedToLoad() { return onAdFailedToLoad; }
    // The player clicked it and its page opened over the game; closed when that page goes.
    AdEvent<>& OnAdOpening() { return onAdOpening; }
    AdEvent<>& OnAdClosed() { return onAdClosed; }
    AdEvent<const PaidValue&>& OnAdPaid() { return onAdPaid; }

private:
    void OnLoadFinished(const std::optional<AdError>& error) override;
    void OnOpened() override { onAdOpening.Raise(); }
    void OnClosed() override { onAdClosed.Raise(); }
    void OnPaid(const PaidValue& value) override { onAdPaid.Raise(value); }
    // Records a change of being on screen (loaded, visible, not destroyed) with the service.
    void NoteOnScreen();

    const AdSize size;
    std::atomic<AdPosition> position;
    std::atomic<bool> visible{false};
    std::atomic<bool> onScreen{false};  // as last recorded
    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<const PaidValue&> onAdPaid;
};

}  // namespace cw
