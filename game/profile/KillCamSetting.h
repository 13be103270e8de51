// The "Kill cam" setting: whether the last thug's death is shown again from behind the bullet.
// Stored in the profile as "KillCam" (3 on, 0 off); a profile without the entry has it on.
#pragma once

#include <string>

namespace cw {

template <class T>
class TypeBuilder;

class KillCamSetting {
public:
    // IsOn and SetOn, class-wide, under their own names (the runner's `call` reaches them).
    static void Register(TypeBuilder<KillCamSetting>& t);

    static inline const std::string KillCamPref = "KillCam";
    static constexpr bool kDefaultOn = true;

    static bool IsOn();
    static void SetOn(bool on);
};

}  // namespace cw
