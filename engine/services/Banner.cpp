#include "engine/services/Banner.h"

namespace cw {

Banner::Banner(std::string adUnitId, AdSize size, AdPosition position, AdsService& service)
    : Advert(service, AdKind::Banner, std::move(adUnitId)), size(size), position(position) {}

void Banner::LoadAd(const AdRequest& request) { RequestLoad(request); }
void Banner::Show() { visible = true; }
void Banner::Hide() { visible = false; }
void Banner::SetPosition(AdPosition newPosition) { position = newPosition; }
void Banner::Destroy() {
    visible = false;
    DestroyAdvert();
}

void Banner::OnLoadFinished(const std::optional<AdError>& error) {
    if (error) {
        onAdFailedToLoad.Raise(*error);
        return;
    }
    visible = true;
    onAdLoaded.Raise();
}

}  // namespace cw
