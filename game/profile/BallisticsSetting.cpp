/*
 * Keeps the choice between the two shot modes as one number in the profile, and gives its label
 * and text name. The number is reduced to 0 or 1 both when stored and when read.
 */
#include "game/profile/BallisticsSetting.h"

#include "engine/core/Registry.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

void BallisticsSetting::Register(TypeBuilder<BallisticsSetting>& t) {
    t.Handler("GetMode", &BallisticsSetting::GetMode);
    t.Handler("SetMode", &BallisticsSetting::SetMode);
    t.Handler("IsMarksman", &BallisticsSetting::IsMarksman);
    t.Handler("Next", &BallisticsSetting::Next);
}
CW_REGISTER_TYPE(BallisticsSetting)

int BallisticsSetting::GetMode() {
    if (!PlayerPrefsManager::HasEntry(BallisticsPref)) return 0;
    return PlayerPrefsManager::GetIntEntry(BallisticsPref) == 1 ? 1 : 0;
}

void BallisticsSetting::SetMode(int mode) { PlayerPrefsManager::SetIntEntry(BallisticsPref, mode == 1 ? 1 : 0); }

bool BallisticsSetting::IsMarksman() { return GetMode() == 1; }

int BallisticsSetting::Next() {
    // Goes through IsMarksman, so an odd stored value such as 7 counts as Arcade and steps to 1.
    const int next = IsMarksman() ? 0 : 1;
    SetMode(next);
    return next;
}

const char* BallisticsSetting::LabelOf(int mode) { return mode == 1 ? "Marksman" : "Arcade"; }
const char* BallisticsSetting::NameOf(int mode) { return mode == 1 ? "marksman" : "arcade"; }

int BallisticsSetting::ParseName(const std::string& name) {
    // The match is exact, so the label "Marksman" gives -1. Check for -1 before calling SetMode,
    // which would store it as Arcade.
    if (name == "arcade") return 0;
    if (name == "marksman") return 1;
    return -1;
}

}  // namespace cw
