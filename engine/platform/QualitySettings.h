// The graphics quality levels the player chooses between ("Low", "Medium", "High"), and the
// current one; the renderer listens for changes. The level and the listener belong to the
// current World: a fresh one is at the highest level with no listener.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cw {

class QualitySettings {
public:
    static const std::vector<std::string>& GetNames();
    static int GetQualityLevel();
    // Levels outside 0..count-1 are clamped (with a warning). `applyCostlyChanges` is passed
    // on to the listener: changes that cost a hitch (anti-aliasing, shadow maps) wait without it.
    static void SetQuality(int level, bool applyCostlyChanges = true);
    // Called after every SetQuality with the new level; one listener (the renderer).
    static void SetChangeListener(std::function<void(int level, bool applyCostlyChanges)> listener);
};

}  // namespace cw
