/*
 * Keeps one quality level per World, as an index into a fixed list of names. A requested level is
 * clamped, stored and logged, then handed to the listener if one is set.
 */
#include "engine/platform/QualitySettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/WorldSubsystem.h"

#include <algorithm>

namespace cw {
namespace {

// The quality level of one World.
struct QualityState : WorldSubsystem {
    // An index into GetNames(), so 2 means "High"; reordering or shortening that list changes what
    // this default stands for.
    int level = 2;
    std::function<void(int, bool)> listener;
};

QualityState& State() { return World::Current().GetSubsystem<QualityState>(); }

}  // namespace

const std::vector<std::string>& QualitySettings::GetNames() {
    static const std::vector<std::string> names = {"Low", "Medium", "High"};
    return names;
}

int QualitySettings::GetQualityLevel() { return State().level; }

void QualitySettings::SetQuality(int level, bool applyCostlyChanges) {
    const int highest = int(GetNames().size()) - 1;
    const int clamped = std::clamp(level, 0, highest);
    if (clamped != level)
        Log::Warning("Quality level " + std::to_string(level) + " is out of range 0.." + std::to_string(highest) +
                     "; using " + std::to_string(clamped));
    // Stored before the listener runs, so a listener that calls GetQualityLevel() reads the new
    // level.
    State().level = clamped;
    Log::Info("Quality level set to " + GetNames()[std::size_t(clamped)] + " (" + std::to_string(clamped) + ")" +
              (applyCostlyChanges ? "" : ", expensive changes deferred"));
    // Runs even when the level is unchanged. Calling an empty std::function would throw, hence the
    // test.
    if (State().listener) State().listener(clamped, applyCostlyChanges);
}

void QualitySettings::SetChangeListener(std::function<void(int, bool)> listener) {
    State().listener = std::move(listener);
}

}  // namespace cw
