#include "game/combat/SelectedGun.h"

#include "engine/core/Log.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

// Designer fields: scopes (one overlay per gun, in gun order), wind30, windMin30.
void SelectedGun::Register(TypeBuilder<SelectedGun>& t) {
    t.Base<WindIndicator>();
    t.Field("scopes", &SelectedGun::scopes, FieldMode::Designer);
    t.Field("wind30", &SelectedGun::wind30, FieldMode::Designer);
    t.Field("windMin30", &SelectedGun::windMin30, FieldMode::Designer);
    t.Handler("SetWind", &SelectedGun::SetWind);
}
CW_REGISTER_TYPE(SelectedGun)

void SelectedGun::OnEnabled() {
    const int gun = PlayerPrefsManager::GetCurrentlySelectedGun();
    if (gun < 0 || gun >= int(scopes.size()) || !scopes[std::size_t(gun)]) {
        Log::Error("SelectedGun: no scope overlay for gun " + std::to_string(gun) + " (the scene has " +
                   std::to_string(scopes.size()) + ")");
        return;
    }
    scopes[std::size_t(gun)]->SetShown(true);
}

void SelectedGun::SetWind(float value) {
    // The levels announce exactly these winds; any other value shows nothing.
    if (value == 30.0f) {
        if (wind30) wind30->SetShown(true);
    } else if (value == -30.0f) {
        if (windMin30) windMin30->SetShown(true);
    }
}

}  // namespace cw
