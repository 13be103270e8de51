// A recorded windowed session read back for a headless replay: where it started (the seed, the
// profile, the ads stand-in's settings, the window's sizes), each frame's real step with the
// events and sizes taken before it, and the notes the game wrote between frames. Reading checks
// every line and refuses a damaged file naming the file, the line and what is wrong.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/runtime/RecordedEvent.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cw {

class DesktopSession;
class Engine;
class KeyValueStore;

// "<file>:<line>: <what is wrong>" (no line for the file as a whole).
class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RecordedFrameStep {
    int line = 0;  // where it stands in the file
    double realSeconds = 0.0;
    std::vector<RecordedEvent> events;  // taken before the frame ran
    std::vector<Json> notes;            // written after it ran
};

struct RecordedSession {
    std::uint64_t seed = 0;
    Json profile = Json::array();           // [{"key", "kind": "int"/"float"/"text", "value"}]
    std::optional<std::string> adsSettings;  // the text of the data folder's ads.json
    Json header = Json::object();           // the whole first line, the caller's keys too
    std::vector<Json> notesBeforeFrames;     // notes written before the first frame
    std::vector<RecordedFrameStep> frames;
    std::vector<RecordedEvent> closingEvents;  // after the last frame (the window closing)
    bool closed = false;                       // false: the file ends without its closing line

    // Whether the text's first line announces a recorded session (any version).
    static bool IsSessionText(const std::string& text);
    // Throws RecordingError. `name` is the file name used in the messages.
    static RecordedSession Parse(const std::string& text, const std::string& name);
    static RecordedSession Load(const std::filesystem::path& file);
    // The same lines under another first line's "recording" name and version (a frame tape that
    // a game keeps, FrameTape).
    static RecordedSession Parse(const std::string& text, const std::string& name, const std::string& format, int formatVersion);
    static RecordedSession Load(const std::filesystem::path& file, const std::string& format, int formatVersion);

    // --- where a session starts -----------------------------------------------------------------
    // The header keys that say where a session starts: "seed", "profile" (every entry of the
    // store) and "ads" (the folder's ads.json, or null).
    static Json CaptureStart(std::uint64_t seed, const KeyValueStore& store, const std::filesystem::path& dataDir);
    // Puts the recorded ads.json into `dataDir` (before an engine is made on it).
    void PrepareDataFolder(const std::filesystem::path& dataDir) const;
    // Writes the recorded profile into the store, replacing what it held.
    void RestoreProfile(KeyValueStore& store) const;

    // --- playing it -------------------------------------------------------------------------------
    // Feeds every frame's events and sizes to `desktop` and runs its frames with their steps, as
    // the window's loop did, until the frames end or the game quits; `afterFrame(n)` runs after
    // the n-th frame (counted from 1). Returns the frames run.
    int Play(Engine& engine, DesktopSession& desktop, const std::function<void(int)>& afterFrame = {}) const;
};

}  // namespace cw
