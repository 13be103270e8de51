// A level run's input, frame by frame, with what is needed to play it again: the seed, the story
// and level, the frame step and the outcome it had. Written by --record, read by --replay.
#pragma once

#include "engine/core/FieldCodec.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cw {

struct RecordedFrame {
    std::map<std::string, float> axes;  // only the axes that were not zero
    std::vector<std::string> buttons;   // buttons pressed in this frame
    bool operator==(const RecordedFrame&) const = default;
};

struct RunRecording {
    // The first key of the file and the format's version; a file without them is the first
    // version, which is the same.
    static constexpr const char* FormatName = "crosswind level run";
    static constexpr int FormatVersion = 1;

    std::uint64_t seed = 1;
    int story = 1;
    int level = 1;
    double step = 1.0 / 60.0;
    std::vector<RecordedFrame> frames;  // from the briefing's OK on
    std::string outcome;                // "completed", "failed", "timed_out"
    int outcomeFrame = -1;              // the frame the outcome was reported in
    // The "Ballistics" setting it was played with (0 Arcade, 1 Marksman): "ballistics" in the
    // file, "arcade" or "marksman"; a file without it was played in Arcade.
    int ballistics = 0;

    Json ToJson() const;
    // Throws std::runtime_error naming what is wrong.
    static RunRecording FromJson(const Json& j);
    // Throws std::runtime_error when the file cannot be written or read.
    void Save(const std::string& file) const;
    static RunRecording Load(const std::string& file);
};

}  // namespace cw
