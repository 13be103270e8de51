// A rewarded video: a full-screen advert that, watched to the end, reports the reward earned before
// it closes. Create with std::make_shared.
#pragma once

#include "engine/services/FullScreenAd.h"

namespace cw {

class RewardedAd : public FullScreenAd {
public:
    explicit RewardedAd(std::string adUnitId, AdsService& service = AdsService::Instance())
        : FullScreenAd(service, AdKind::Rewarded, std::move(adUnitId)) {}

    // Raised before OnAdClosed, and only when the video was watched to its end.
    AdEvent<const Reward&>& OnUserEarnedReward() { return onUserEarnedReward; }

private:
    void OnEarnedReward(const Reward& reward) override { onUserEarnedReward.Raise(reward); }

    AdEvent<const Reward&> onUserEarnedReward;
};

}  // namespace cw
