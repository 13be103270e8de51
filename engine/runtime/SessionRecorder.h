// Writes a windowed session as it is played, for a headless replay: a header line (the seed, the
// saved state it started from, whatever else the caller must give a replay), then one JSON line
// per engine frame with its real step and the events and window sizes taken before it, notes
// from the game in between, and a closing line. Every frame's line is flushed at once, so a run
// that crashes still leaves the frames up to the crash.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/runtime/RecordedEvent.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace cw {

class SessionRecorder {
public:
    // The first line's "recording" value and the format's version, which a reader checks.
    static constexpr const char* FormatName = "crosswind session";
    static constexpr int FormatVersion = 2;

    // Creates (or replaces) `file` and writes the header: `header`'s keys beside "recording" and
    // "version". Throws std::runtime_error naming the file when it cannot be written.
    SessionRecorder(const std::filesystem::path& file, Json header);
    // Writes the closing line if Finish has not.
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // An event the loop takes; kinds that nothing reads are left out.
    void Event(const SDL_Event& event);
    // The sizes the loop lays out with; written only when they differ from the last ones.
    void Sizes(const WindowSizes& sizes);
    // The engine is about to run a frame of `realSeconds`: writes it with the events before it.
    void Frame(double realSeconds);
    // A line of the caller's own between frames (it follows the frame it came in).
    void Note(const Json& note);
    // The closing line, with the events after the last frame (the window closing). Once only.
    void Finish();

    int GetFrames() const { return frames; }
    const std::filesystem::path& GetFile() const { return file; }
    // Empty while every line has been written; otherwise why one was not (a full disk).
    const std::string& GetError() const { return error; }

private:
    void WriteLine(const Json& line);

    std::filesystem::path file;
    std::ofstream out;
    Json pending = Json::array();
    std::optional<WindowSizes> lastSizes;
    int frames = 0;
    bool finished = false;
    std::string error;
};

}  // namespace cw
