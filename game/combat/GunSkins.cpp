#include "game/combat/GunSkins.h"

#include "engine/core/Log.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

// Designer fields: guns (one model per skin number).
void GunSkins::Register(TypeBuilder<GunSkins>& t) {
    t.Field("guns", &GunSkins::guns, FieldMode::Designer);
    t.Handler("ActiveGun", &GunSkins::ActiveGun);
}
CW_REGISTER_TYPE(GunSkins)

void GunSkins::OnEnabled() { ActiveGun(0); }

void GunSkins::ActiveGun(int index) {
    // A skin the list does not hold would store a choice no model can show: refuse it.
    if (index < 0 || index >= int(guns.size())) {
        Log::Error("GunSkins: no gun model for skin " + std::to_string(index) + " (the list has " +
                   std::to_string(guns.size()) + ")");
        return;
    }
    for (const auto& gun : guns)
        if (gun) gun->SetShown(false);
    PlayerPrefsManager::SetCurrentlySelectedSkinPref(index);
    if (guns[std::size_t(index)]) guns[std::size_t(index)]->SetShown(true);
}

}  // namespace cw
