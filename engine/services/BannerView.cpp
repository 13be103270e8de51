/*
 * A banner whose showing and hiding only set a flag, with loading and destruction left to the base
 * class.
 */
#include "engine/services/BannerView.h"

namespace cw {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position, AdsService& service)
    : Advert(service, AdKind::Banner, std::move(adUnitId)), size(size), position(position) {}

void BannerView::LoadAd(const AdRequest& request) { RequestLoad(request); }
void BannerView::Show() { visible = true; }
void BannerView::Hide() { visible = false; }
void BannerView::SetPosition(AdPosition newPosition) { position = newPosition; }
void BannerView::Destroy() {
    visible = false;
    DestroyAdvert();
}

void BannerView::OnLoadFinished(const std::optional<AdError>& error) {
    if (error) {
        onAdFailedToLoad.Raise(*error);
        return;
    }
    // Set before the event is raised, so a handler that calls Hide has the last word and the
    // banner stays hidden.
    visible = true;
    onAdLoaded.Raise();
}

}  // namespace cw
