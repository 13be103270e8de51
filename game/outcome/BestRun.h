// A level's best run, kept as a file in the data folder (best-runs/story-S-level-L.jsonl): the
// frames the window gave the game from the story scene's start to the completion screen (the
// frame tape), under a first line that says which level, what it scored, and the settings that
// shape a run (the whole profile as the scene found it, the look mode and the rest summed up in
// "settings"). `--replay` plays it headless and the level select shows it in the window.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/runtime/RecordedSession.h"
#include "game/outcome/RunScore.h"

#include <filesystem>
#include <string>

namespace cw {

// What a best run's first line says about it.
struct BestRunFacts {
    int story = 0;
    int level = 0;
    int score = 0;
    int stars = 0;
    RunFigures figures;
    int outcomeFrame = 0;  // the frame (counted from 1, the scene's first) the completion screen opened in
    Json settings = Json::object();
    Json start = Json::object();  // where the scene started (FrameTape)
};

class BestRun {
public:
    static constexpr const char* FormatName = "crosswind best run";
    static constexpr int FormatVersion = 1;

    // <data folder>/best-runs/story-S-level-L.jsonl
    static std::filesystem::path FileIn(const std::filesystem::path& dataDir, int story, int level);
    // The same in the running engine's data folder; empty without an engine.
    static std::filesystem::path FileOf(int story, int level);

    // Writes the current world's frame tape as the level's best run, replacing the file that was
    // there only once the new one is whole. False, with the reason in `why` and the log, when
    // there is no whole tape (a run without a window) or the file cannot be written.
    static bool Keep(int story, int level, const RunScore& score, const RunFigures& figures, std::string* why = nullptr);

    // Reads a best run, checking every line. Throws RecordingError naming the file, the line and
    // what is wrong.
    static RecordedSession Load(const std::filesystem::path& file);
    // The facts of its first line. Throws RecordingError when one is missing or out of range.
    static BestRunFacts FactsOf(const RecordedSession& run, const std::string& name);
    // Whether a text's first line announces a best run.
    static bool IsBestRunText(const std::string& text);

    // The settings that shape a run, as a first line sums them up, from a recorded profile
    // ([{"key", "kind", "value"}]): the look mode ("pointer" or "dragging"), the difficulty, the
    // gun, and the ballistics mode when the profile has one.
    static Json SettingsOf(const Json& profile);
};

}  // namespace cw
