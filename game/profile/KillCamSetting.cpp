/*
 * Keeps one on/off setting as a profile flag through PlayerPrefsManager; presence is checked
 * before the flag is read, because a missing flag reads as no while this setting starts on.
 */
#include "game/profile/KillCamSetting.h"

#include "engine/core/Registry.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

void KillCamSetting::Register(TypeBuilder<KillCamSetting>& t) {
    t.Handler("IsOn", &KillCamSetting::IsOn);
    t.Handler("SetOn", &KillCamSetting::SetOn);
}
CW_REGISTER_TYPE(KillCamSetting)

bool KillCamSetting::IsOn() {
    if (!PlayerPrefsManager::HasEntry(KillCamPref)) return kDefaultOn;
    return PlayerPrefsManager::GetFlagEntry(KillCamPref);
}

void KillCamSetting::SetOn(bool on) { PlayerPrefsManager::SetFlagEntry(KillCamPref, on); }

}  // namespace cw
