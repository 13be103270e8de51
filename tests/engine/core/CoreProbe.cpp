#include "tests/engine/core/CoreProbe.h"

#include "engine/platform/Log.h"

namespace cw::coretest {

void CoreProbe::Register(TypeBuilder<CoreProbe>& t) { t.Handler("Delayed", &CoreProbe::Delayed); }

std::vector<std::string>& CoreProbe::Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::vector<std::string> CoreProbe::CallsOf(const std::string& hook) {
    std::vector<std::string> out;
    const std::string suffix = "." + hook;
    for (const auto& c : Calls())
        if (c.size() > suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(c.substr(0, c.size() - suffix.size()));
    return out;
}

void CoreProbe::Record(const std::string& what) const { Calls().push_back(GetGameObject().GetName() + "." + what); }

void CoreProbe::Awake() { Record("Awake"); }
void CoreProbe::OnEnable() {
    Record("OnEnable");
    if (onEnable) onEnable(*this);
}
void CoreProbe::OnDisable() {
    Record("OnDisable");
    if (onDisable) onDisable(*this);
}
void CoreProbe::Start() {
    Record("Start");
    if (onStart) onStart(*this);
}
void CoreProbe::Update() {
    ++updates;
    Record("Update");
    if (onUpdate) onUpdate(*this);
}
void CoreProbe::LateUpdate() { Record("LateUpdate"); }
void CoreProbe::FixedUpdate() {
    ++fixedUpdates;
    fixedDeltas.push_back(Time::DeltaTime());
    Record("FixedUpdate");
}
void CoreProbe::OnDestroy() {
    Record("OnDestroy");
    if (onDestroy) onDestroy(*this);
}
void CoreProbe::Delayed() {
    Record("Delayed");
    if (onDelayed) onDelayed(*this);
}

bool LoggedSince(const std::string& text) {
    for (const auto& line : Log::TakeLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

CW_REGISTER_TYPE(CoreProbe)
CW_REGISTER_TYPE(CoreQuietProbe)

}  // namespace cw::coretest
