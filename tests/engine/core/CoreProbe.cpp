/*
 * Turns life-cycle calls into text entries such as "Owner.OnFrame" in one list shared by the
 * probes. Where a hook has a test action, the entry is written first, so calls caused by the
 * action follow it. The list outlives a world, so tests clear it before they compare.
 */
#include "tests/engine/core/CoreProbe.h"

#include "engine/core/Log.h"

namespace cw::coretest {

void CoreProbe::Register(TypeBuilder<CoreProbe>& t) { t.Handler("Delayed", &CoreProbe::Delayed); }

std::vector<std::string>& CoreProbe::Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Matches the end of an entry including the dot and returns what precedes it: "OnFrame" turns
// "Owner.OnFrame" into "Owner" but skips "Owner.OnFrameEnd".
std::vector<std::string> CoreProbe::CallsOf(const std::string& hook) {
    std::vector<std::string> out;
    const std::string suffix = "." + hook;
    for (const auto& c : Calls())
        if (c.size() > suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(c.substr(0, c.size() - suffix.size()));
    return out;
}

void CoreProbe::Record(const std::string& what) const { Calls().push_back(GetSceneObject().GetName() + "." + what); }

void CoreProbe::OnCreated() { Record("OnCreated"); }
void CoreProbe::OnEnabled() {
    Record("OnEnabled");
    // Calling an empty std::function throws, so actions a test did not set are skipped.
    if (onEnable) onEnable(*this);
}
void CoreProbe::OnDisabled() {
    Record("OnDisabled");
    if (onDisable) onDisable(*this);
}
void CoreProbe::OnFirstFrame() {
    Record("OnFirstFrame");
    if (onStart) onStart(*this);
}
void CoreProbe::OnFrame() {
    ++updates;
    Record("OnFrame");
    if (onUpdate) onUpdate(*this);
}
void CoreProbe::OnFrameEnd() { Record("OnFrameEnd"); }
void CoreProbe::OnPhysicsStep() {
    ++fixedUpdates;
    fixedDeltas.push_back(Time::DeltaTime());
    Record("OnPhysicsStep");
}
void CoreProbe::OnDestroyed() {
    Record("OnDestroyed");
    if (onDestroy) onDestroy(*this);
}
void CoreProbe::Delayed() {
    Record("Delayed");
    if (onDelayed) onDelayed(*this);
}

// Takes the whole log even when an early line matches, so a second call sees only newer lines.
bool LoggedSince(const std::string& text) {
    for (const auto& line : Log::TakeLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

CW_REGISTER_TYPE(CoreProbe)
CW_REGISTER_TYPE(CoreQuietProbe)

}  // namespace cw::coretest
