// The "Ballistics" setting: how a shot travels. "Arcade" (the default) resolves the shot at once
// along the ray through the aim point; "Marksman" flies a bullet that leaves at the gun's muzzle
// speed, falls, and drifts with the level's wind. Stored in the profile as "Ballistics": 0 or a
// missing entry is Arcade, 1 is Marksman; any other stored value reads as Arcade.
#pragma once

#include <string>

namespace cw {

template <class T>
class TypeBuilder;

enum class BallisticsMode { Arcade = 0, Marksman = 1 };

class BallisticsSetting {
public:
    // GetMode, SetMode, IsMarksman and Next, class-wide, under their own names (the runner's
    // `call` reaches them).
    static void Register(TypeBuilder<BallisticsSetting>& t);

    static inline const std::string BallisticsPref = "Ballistics";

    static int GetMode();  // 0 Arcade, 1 Marksman
    static void SetMode(int mode);  // anything but 1 stores Arcade
    static bool IsMarksman();
    static BallisticsMode Get() { return IsMarksman() ? BallisticsMode::Marksman : BallisticsMode::Arcade; }
    // Steps to the other mode and stores it; returns the new mode.
    static int Next();

    static const char* LabelOf(int mode);  // "Arcade", "Marksman"
    // "arcade" or "marksman" (command lines and files); ParseName gives -1 for anything else.
    static const char* NameOf(int mode);
    static int ParseName(const std::string& name);
};

}  // namespace cw
