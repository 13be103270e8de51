/*
 * Reads and writes one profile flag that counts as on until a choice has been stored.
 */
#include "game/profile/KillCamSetting.h"

#include "engine/core/Registry.h"
#include "engine/store/ProfileStore.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

void KillCamSetting::Register(TypeBuilder<KillCamSetting>& t) {
    t.Handler("IsOn", &KillCamSetting::IsOn);
    t.Handler("SetOn", &KillCamSetting::SetOn);
}
CW_REGISTER_TYPE(KillCamSetting)

bool KillCamSetting::IsOn() {
    // A missing entry has to be caught first, since the test below takes anything but kYes as off.
    if (!ProfileStore::HasKey(KillCamPref)) return kDefaultOn;
    return ProfileStore::GetInt(KillCamPref) == PlayerPrefsManager::kYes;
}

void KillCamSetting::SetOn(bool on) { ProfileStore::SetInt(KillCamPref, on ? PlayerPrefsManager::kYes : 0); }

}  // namespace cw
