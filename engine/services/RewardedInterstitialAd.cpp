/*
 * Loads through a static call that delivers the advert or an error once, then shows it with a
 * separate callback for the reward. Both callbacks are stored under the mutex, because the game
 * sets them and the worker thread collects them.
 */
#include "engine/services/RewardedInterstitialAd.h"

namespace cw {

RewardedInterstitialAd::RewardedInterstitialAd(LoadKey, AdsService& service, std::string adUnitId,
                                               LoadCallback onLoaded)
    : LoadedFullScreenAd(service, AdKind::RewardedInterstitial, std::move(adUnitId)), onLoaded(std::move(onLoaded)) {}

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded,
                                  AdsService& service) {
    auto ad = std::make_shared<RewardedInterstitialAd>(LoadKey{}, service, adUnitId, std::move(onLoaded));
    ad->RequestLoad(request);
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> callback) {
    {
        // Stored before the show is requested, since the reward is reported from another thread
        // and must find it. Calling Show again replaces the earlier callback.
        std::lock_guard lock(mutex);
        onReward = std::move(callback);
    }
    RequestShow();
}

void RewardedInterstitialAd::OnLoadFinished(const std::optional<AdError>& error) {
    LoadCallback callback;
    {
        std::lock_guard lock(mutex);
        callback.swap(onLoaded);  // once only; and what it captured is let go
    }
    if (!callback) return;
    if (error) callback(nullptr, error);
    else callback(std::static_pointer_cast<RewardedInterstitialAd>(shared_from_this()), std::nullopt);
}

void RewardedInterstitialAd::OnEarnedReward(const Reward& reward) {
    std::function<void(const Reward&)> callback;
    {
        std::lock_guard lock(mutex);
        // Copied and run outside the lock: the mutex is not recursive, so a callback that called
        // Show again would otherwise deadlock.
        callback = onReward;
    }
    if (callback) callback(reward);
}

}  // namespace cw
