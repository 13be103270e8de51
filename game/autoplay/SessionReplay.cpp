/*
 * Rebuilds a recorded session's starting state in a headless engine, plays its frames and returns
 * the recorded and replayed level runs together. The order of setup matters: the data folder is
 * prepared before the engine is made, and the profile, window sizes and watcher are in place
 * before boot.
 */
#include "game/autoplay/SessionReplay.h"

#include "engine/runtime/DesktopSession.h"
#include "engine/runtime/Engine.h"

#include <stdexcept>

namespace cw {
namespace {

// Appends in the order given, so notes from before the first frame stay ahead of the frames' own;
// Matched compares the lists in order.
void CollectNotes(const std::vector<Json>& notes, std::vector<LevelRunNote>& out) {
    for (const Json& n : notes)
        if (auto note = LevelRunNote::FromJson(n)) out.push_back(*note);
}

// The sizes the window had when the recording began, before the first event.
std::optional<WindowSizes> StartingSizes(const RecordedSession& session) {
    // Calling front() on an empty vector is undefined, so both levels are checked first.
    if (session.frames.empty() || session.frames.front().events.empty()) return std::nullopt;
    if (const auto* sizes = std::get_if<WindowSizes>(&session.frames.front().events.front())) return *sizes;
    return std::nullopt;
}

}  // namespace

SessionReplayReport ReplaySession(const RecordedSession& session, const std::filesystem::path& dataDir) {
    SessionReplayReport report;
    report.framesRecorded = static_cast<int>(session.frames.size());
    report.closed = session.closed;
    CollectNotes(session.notesBeforeFrames, report.recorded);
    for (const RecordedFrameStep& step : session.frames) CollectNotes(step.notes, report.recorded);

    session.PrepareDataFolder(dataDir);
    EngineOptions options;
    options.dataDir = dataDir.string();
    options.headless = true;
    options.seed = session.seed;
    options.echoLog = false;
    Engine engine(options);
    session.RestoreProfile(engine.GetStore());
    DesktopSession desktop(engine);
    // The window was laid out before the boot scene loaded; so is the replay.
    if (const auto sizes = StartingSizes(session)) desktop.SetSizes(*sizes);
    // Declared after the engine, so it is destroyed first and can still remove its hook from the
    // world.
    LevelRunWatcher watcher(engine.GetWorld());
    std::string error;
    if (!engine.Boot(&error)) throw std::runtime_error("the game cannot start: " + error);
    report.framesRun = session.Play(engine, desktop);
    report.replayed = watcher.GetNotes();
    return report;
}

}  // namespace cw
