// The frames a window has given the engine since the current scene began, kept in memory: where
// the scene started (its name, the clocks, the random generator's state, the profile, the
// window's sizes) and each frame's real step with the events taken before it, as a session
// recording writes them. The game cuts a run it wants to keep from it (a level's best run), and
// a replay that starts the scene from the same place and feeds the same frames runs the same.
// The desktop session feeds it; an engine without one (headless scripts, the bot) tapes nothing.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/WorldSubsystem.h"
#include "engine/runtime/RecordedEvent.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cw {

class Engine;

class FrameTape : public WorldSubsystem {
public:
    // A tape stops (and keeps nothing) past this much text: hours in one scene.
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

    // The tape of the current world, or null while no desktop feeds it.
    static FrameTape* Current();

    // --- fed by the desktop session ---------------------------------------------------------
    // Starts taping `engine`'s world from its next scene start on.
    static void Begin(Engine& engine);
    // The desktop has gone: nothing more is taped, and the game finds no tape.
    void End();
    void Event(const SDL_Event& event);
    void Sizes(const WindowSizes& sizes);
    void Frame(double realSeconds);

    // --- read by the game -------------------------------------------------------------------
    // True while it holds every frame since the scene started.
    bool IsWhole() const { return started && !overflowed; }
    int GetFrames() const { return int(lines.size()); }
    // The profile's entries as the scene found them ([{"key", "kind", "value"}]).
    Json GetStartProfile() const { return profile.value("profile", Json::array()); }
    // Writes the tape as a recording (the session format's lines): the first line holds
    // `header`'s keys, then "seed", "profile", "ads" and "start" as the scene started; then the
    // frames so far; then the closing line. Written to a temporary file beside `file` and renamed
    // over it, so a file that was there stays whole if the write fails. Throws
    // std::runtime_error naming the file and why.
    void Write(const std::filesystem::path& file, const Json& header) const;

    // --- starting a scene again ---------------------------------------------------------------
    // Sets the current world's clocks and random generator to `start` (a recording's "start"),
    // then loads its scene at once, as it started then. Throws std::runtime_error saying what
    // is wrong with `start`, or why the scene cannot load.
    static void StartSceneAgain(const Json& start);

private:
    void OnSceneStart(const std::string& scene);

    Engine* engine = nullptr;
    bool hooked = false;
    bool started = false;
    bool overflowed = false;
    Json start;    // the "start" key of the header
    Json profile;  // "seed", "profile", "ads" as RecordedSession::CaptureStart gives them
    std::vector<std::string> lines;
    std::size_t bytes = 0;
    Json pending = Json::array();
    std::optional<WindowSizes> lastSizes;
    std::optional<WindowSizes> currentSizes;
};

}  // namespace cw
