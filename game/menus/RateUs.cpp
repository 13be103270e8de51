/*
 * Starts on the like page with the rating page hidden each time the prompt is enabled. Both
 * handlers record the same answer in the profile; only RateUsButton goes on to open the store and
 * hide this object.
 */
#include "game/menus/RateUs.h"

#include "engine/platform/Platform.h"
#include "game/menus/MenuSupport.h"
#include "game/profile/StoreLinks.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

// Designer fields: likeScreen, rateScreen, storeBaseAddress ("https://play.example.com").
void RateUs::Register(TypeBuilder<RateUs>& t) {
    t.Field("likeScreen", &RateUs::likeScreen, FieldMode::Designer);
    t.Field("rateScreen", &RateUs::rateScreen, FieldMode::Designer);
    t.Field("storeBaseAddress", &RateUs::storeBaseAddress, FieldMode::Designer);
    t.Handler("RateUsButton", &RateUs::RateUsButton);
    t.Handler("SetRatePref", &RateUs::SetRatePref);
}
CW_REGISTER_TYPE(RateUs)

void RateUs::OnEnabled() {
    menus::SetShown(likeScreen, true);
    menus::SetShown(rateScreen, false);
}

void RateUs::RateUsButton() {
    // Recorded before the store opens, so the answer counts whether or not the player leaves a
    // rating there.
    PlayerPrefsManager::SetRateGame(PlayerPrefsManager::kYes);
    Platform::OpenURL(StoreLinks::DetailsPage(storeBaseAddress, Platform::GetApplicationIdentifier()));
    GetSceneObject().SetShown(false);
}

void RateUs::SetRatePref() { PlayerPrefsManager::SetRateGame(PlayerPrefsManager::kYes); }

}  // namespace cw
