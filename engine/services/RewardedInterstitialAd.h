// A rewarded interstitial: loaded through Load, which hands over the advert or an error, and shown
// with a callback for the reward earned by watching it to the end.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/services/LoadedFullScreenAd.h"

namespace cw {

class RewardedInterstitialAd : public LoadedFullScreenAd {
    struct LoadKey {
        explicit LoadKey() = default;
    };

public:
    // Exactly one of the two is set.
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const std::optional<AdError>& error)>;

    // onLoaded runs on the worker thread.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded,
                     AdsService& service = AdsService::Instance());

    // onReward runs on the worker thread, before OnAdDismissed, when watched to the end.
    void Show(std::function<void(const Reward&)> onReward);

    RewardedInterstitialAd(LoadKey, AdsService& service, std::string adUnitId, LoadCallback onLoaded);

private:
    void OnLoadFinished(const std::optional<AdError>& error) override;
    void OnEarnedReward(const Reward& reward) override;

    std::mutex mutex;  // Show runs on the game's thread, the reward on the worker
    LoadCallback onLoaded;
    std::function<void(const Reward&)> onReward;
};

}  // namespace cw
