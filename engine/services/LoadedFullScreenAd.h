// The shape shared by the rewarded interstitial and the app-open advert: the advert object exists
// only once a load has succeeded, and is shown once. Events are raised on the service's worker thread.
#pragma once

#include <string>

#include "engine/services/AdEvent.h"
#include "engine/services/AdsService.h"
#include "engine/services/Advert.h"

namespace cw {

class LoadedFullScreenAd : public Advert {
public:
    // Loaded, not yet shown nor destroyed.
    bool CanShowAd() const { return IsReady(); }
    void Destroy() { DestroyAdvert(); }

    AdEvent<>& OnAdPresented() { return onAdPresented; }
    AdEvent<const AdError&>& OnAdFailedToPresent() { return onAdFailedToPresent; }
    AdEvent<>& OnAdImpressionRecorded() { return onAdImpressionRecorded; }
    AdEvent<>& OnAdClicked() { return onAdClicked; }
    AdEvent<const PaidValue&>& OnAdPaid() { return onAdPaid; }
    AdEvent<>& OnAdDismissed() { return onAdDismissed; }

protected:
    LoadedFullScreenAd(AdsService& service, AdKind kind, std::string adUnitId)
        : Advert(service, kind, std::move(adUnitId)) {}

private:
    void OnOpened() override { onAdPresented.Raise(); }
    void OnImpression() override { onAdImpressionRecorded.Raise(); }
    void OnPaid(const PaidValue& value) override { onAdPaid.Raise(value); }
    void OnClicked() override { onAdClicked.Raise(); }
    void OnFailedToShow(const AdError& error) override { onAdFailedToPresent.Raise(error); }
    void OnClosed() override { onAdDismissed.Raise(); }

    AdEvent<> onAdPresented;
    AdEvent<const AdError&> onAdFailedToPresent;
    AdEvent<> onAdImpressionRecorded;
    AdEvent<> onAdClicked;
    AdEvent<const PaidValue&> onAdPaid;
    AdEvent<> onAdDismissed;
};

}  // namespace cw
