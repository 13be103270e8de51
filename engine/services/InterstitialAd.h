// A full-screen advert shown between screens; no reward. Create with std::make_shared.
#pragma once

#include "engine/services/FullScreenAd.h"

namespace cw {

class InterstitialAd : public FullScreenAd {
public:
    explicit InterstitialAd(std::string adUnitId, AdsService& service = AdsService::Instance())
        : FullScreenAd(service, AdKind::Interstitial, std::move(adUnitId)) {}
};

}  // namespace cw
