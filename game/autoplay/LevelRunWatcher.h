// Watches the level runs of a session as it is played (in the window or in a replay): when a run
// reports its outcome (the last thug died, a citizen died, the time ran out) it notes the story,
// the level, the outcome and the frame; a later change of that outcome (a skipped level that had
// failed) is noted again. A recording keeps these notes and its replay compares them.
#pragma once

#include "engine/core/FieldCodec.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cw {

class World;

struct LevelRunNote {
    int story = 0;
    int level = 0;
    std::string outcome;  // "completed", "failed", "timed_out"
    std::int64_t frame = 0;  // the engine frame it was reported in, counted from 1 at boot
    bool operator==(const LevelRunNote&) const = default;

    Json ToJson() const;
    // Null when `json` is not a level run's note (another kind of note, or a damaged one).
    static std::optional<LevelRunNote> FromJson(const Json& json);
    std::string Describe() const;  // "story 1 level 3: completed at frame 1234"
};

class LevelRunWatcher {
public:
    // Looks at the level controller at the end of every frame of `world`; each new note goes to
    // `onNote` too when given.
    explicit LevelRunWatcher(World& world, std::function<void(const LevelRunNote&)> onNote = {});
    ~LevelRunWatcher();
    LevelRunWatcher(const LevelRunWatcher&) = delete;
    LevelRunWatcher& operator=(const LevelRunWatcher&) = delete;

    const std::vector<LevelRunNote>& GetNotes() const { return notes; }

private:
    void Check();

    World& world;
    int hookId = 0;
    std::function<void(const LevelRunNote&)> onNote;
    std::vector<LevelRunNote> notes;
    const void* watched = nullptr;  // the controller of the run being watched
    std::string lastOutcome;        // what was noted for it last
};

}  // namespace cw
