/*
 * Records events for the current world in memory and, while a file is open, also as JSON lines.
 * Open empties the list and picks the file, CustomEvent feeds both, and Close ends only the file
 * output. One mutex per world guards list and stream.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>

namespace cw {
namespace {
// Each world's sink: its engine's events file and the events sent so far.
struct SinkState : WorldSubsystem {
    std::mutex mutex;
    std::ofstream file;
    std::vector<AnalyticsEvent> events;
};
SinkState& State() { return World::Current().GetSubsystem<SinkState>(); }
}  // namespace

void AnalyticsService::Open(const std::filesystem::path& file) {
    SinkState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
    s.events.clear();
    if (file.empty()) return;
    std::error_code ec;
    // An error here is not reported by itself: the open below then fails and gives the warning.
    std::filesystem::create_directories(file.parent_path(), ec);
    s.file.open(file, std::ios::app);
    if (!s.file) Log::Warning("Analytics: cannot write " + file.string() + "; events are kept in memory only");
}

void AnalyticsService::Close() {
    SinkState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void AnalyticsService::CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    AnalyticsEvent e{name, parameters, World::TryCurrent() ? World::Current().GetTime().realTime : 0.0};
    SinkState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) {
        nlohmann::json line = {{"name", e.name}, {"params", e.parameters}, {"time", e.time}};
        s.file << DumpJsonLine(line) << '\n';
        // Flushed per event, so lines already written survive a killed process.
        s.file.flush();
    }
    s.events.push_back(std::move(e));
}

std::vector<AnalyticsEvent> AnalyticsService::Events() {
    // The returned copy is made before the lock is released, so callers can walk it while other
    // threads add events.
    std::lock_guard lock(State().mutex);
    return State().events;
}

void AnalyticsService::ClearEvents() {
    std::lock_guard lock(State().mutex);
    State().events.clear();
}

}  // namespace cw
