// The shape shared by the interstitial and the rewarded video: made for an ad unit first, then
// loaded, then shown once. Events are raised on the ads service's worker thread.
#pragma once

#include <string>

#include "engine/services/AdEvent.h"
#include "engine/services/AdsService.h"
#include "engine/services/Advert.h"

namespace cw {

class FullScreenAd : public Advert {
public:
    void LoadAd(const AdRequest& request);
    // Loaded and not yet shown.
    bool IsLoaded() const { return IsReady(); }
    // Not loaded, already shown, another advert on screen or a failing network: OnAdFailedToShow.
    void Show();
    void Destroy();

    AdEvent<>& OnAdLoaded() { return onAdLoaded; }
    AdEvent<const AdError&>& OnAdFailedToLoad() { return onAdFailedToLoad; }
    AdEvent<>& OnAdOpening() { return onAdOpening; }
    AdEvent<const AdError&>& OnAdFailedToShow() { return onAdFailedToShow; }
    AdEvent<>& OnAdImpressionRecorded() { return onAdImpressionRecorded; }
    AdEvent<>& OnAdClicked() { return onAdClicked; }
    AdEvent<const PaidValue&>& OnAdPaid() { return onAdPaid; }
    AdEvent<>& OnAdClosed() { return onAdClosed; }

protected:
    FullScreenAd(AdsService& service, AdKind kind, std::string adUnitId) : Advert(service, kind, std::move(adUnitId)) {}

private:
    void OnLoadFinished(const std::optional<AdError>& error) override;
    void OnOpened() override { onAdOpening.Raise(); }
    void OnImpression() override { onAdImpressionRecorded.Raise(); }
    void OnPaid(const PaidValue& value) override { onAdPaid.Raise(value); }
    void OnClicked() override { onAdClicked.Raise(); }
    void OnFailedToShow(const AdError& error) override { onAdFailedToShow.Raise(error); }
    void OnClosed() override { onAdClosed.Raise(); }

    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<const AdError&> onAdFailedToShow;
    AdEvent<> onAdImpressionRecorded;
    AdEvent<> onAdClicked;
    AdEvent<const PaidValue&> onAdPaid;
    AdEvent<> onAdClosed;
};

}  // namespace cw
