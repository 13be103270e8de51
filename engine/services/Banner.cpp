/*
 * Drives a banner and records when it comes on or leaves the screen. Show, Hide and a finished
 * load set the visible flag and then let NoteOnScreen compare the outcome with what was last
 * recorded.
 */
#include "engine/services/Banner.h"

#include "engine/services/AdsNetwork.h"

namespace cw {

Banner::Banner(std::string adUnitId, AdSize size, AdPosition position, AdsService& service)
    : Advert(service, AdKind::Banner, std::move(adUnitId)), size(size), position(position) {}

void Banner::LoadAd(const AdRequest& request) { RequestLoad(request); }
void Banner::Show() {
    visible = true;
    NoteOnScreen();
}
void Banner::Hide() {
    visible = false;
    NoteOnScreen();
}
void Banner::SetPosition(AdPosition newPosition) { position = newPosition; }
void Banner::Destroy() {
    if (IsDestroyed()) return;
    visible = false;
    DestroyAdvert();
    // Cleared directly, so destroying a visible banner records Destroyed without a Hidden before
    // it.
    onScreen = false;
    if (auto net = LockNetwork()) net->NoteBanner({BannerChange::Destroyed, GetAdUnitId(), size, position.load()});
}

void Banner::NoteOnScreen() {
    const bool now = IsLoaded() && visible.load();
    // Only a change is recorded: Show before any load gives false against false and notes nothing,
    // and the later load notes Shown once.
    if (onScreen.exchange(now) == now) return;
    if (auto net = LockNetwork()) net->NoteBanner({now ? BannerChange::Shown : BannerChange::Hidden, GetAdUnitId(), size, position.load()});
}

void Banner::OnLoadFinished(const std::optional<AdError>& error) {
    if (error) {
        onAdFailedToLoad.Raise(*error);
        return;
    }
    // A successful load also brings back a banner that was hidden; a failed one leaves its
    // visibility alone.
    visible = true;
    NoteOnScreen();
    onAdLoaded.Raise();
}

}  // namespace cw
