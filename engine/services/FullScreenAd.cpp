/*
 * Hands the public calls to the shared advert base and turns each load result into exactly one of
 * two events.
 */
#include "engine/services/FullScreenAd.h"

namespace cw {

void FullScreenAd::LoadAd(const AdRequest& request) { RequestLoad(request); }
void FullScreenAd::Show() { RequestShow(); }
void FullScreenAd::Destroy() { DestroyAdvert(); }

void FullScreenAd::OnLoadFinished(const std::optional<AdError>& error) {
    if (error) onAdFailedToLoad.Raise(*error);
    else onAdLoaded.Raise();
}

}  // namespace cw
