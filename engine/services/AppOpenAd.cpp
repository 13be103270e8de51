/*
 * Creates the advert and starts its load in one call, then hands the advert or the error to the
 * caller's callback. If the service's network is already gone, the request is dropped and the
 * callback never runs.
 */
#include "engine/services/AppOpenAd.h"

namespace cw {

AppOpenAd::AppOpenAd(LoadKey, AdsService& service, std::string adUnitId, ScreenOrientation orientation,
                     LoadCallback onLoaded)
    : LoadedFullScreenAd(service, AdKind::AppOpen, std::move(adUnitId)),
      orientation(orientation),
      onLoaded(std::move(onLoaded)) {}

void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback onLoaded, AdsService& service) {
    // The key type is private to the class, so outside code cannot name it, while make_shared can
    // still reach the public constructor.
    auto ad = std::make_shared<AppOpenAd>(LoadKey{}, service, adUnitId, orientation, std::move(onLoaded));
    ad->RequestLoad(request);
}

void AppOpenAd::OnLoadFinished(const std::optional<AdError>& error) {
    LoadCallback callback;
    {
        std::lock_guard lock(mutex);
        callback.swap(onLoaded);  // once only; and what it captured is let go
    }
    // Called after the lock is released, so the callback can use the advert without holding up its
    // mutex.
    if (!callback) return;
    if (error) callback(nullptr, error);
    else callback(std::static_pointer_cast<AppOpenAd>(shared_from_this()), std::nullopt);
}

}  // namespace cw
