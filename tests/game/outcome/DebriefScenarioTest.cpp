// The debrief as a tester drives it through the runner: the rifle's "Fire1" and the rail scope's
// each count their shot, and the completion screen and the profile show the run's figures.
#include "engine/automation/ScenarioRunner.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <sstream>

namespace cw {
namespace {

// Runs a script in an engine of its own and parses the runner's output, one JSON value a line in
// the order of the commands. The directory is declared before the engine and so outlives it.
std::vector<Json> RunScript(const char* script) {
    test::TempDir dir;
    EngineOptions options;
    options.dataDir = dir.path.string();
    options.echoLog = false;
    Engine engine(options);
    std::ostringstream out;
    ScenarioRunner runner(engine, out);
    // On a failure the runner's whole output goes into the message.
    EXPECT_EQ(runner.Run(Json::parse(script)), 0) << out.str();
    std::vector<Json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

TEST(DebriefScenario, AHeadshotThroughTheScopeShowsOnTheCompletionScreenAndInTheProfile) {
    const std::vector<Json> lines = RunScript(R"([
        {"set_prefs": {"Map": 1, "CurrentLevelOfStoryOne": 1, "LevelsOfStory_One": 1}},
        {"load": "StoryOne_Levels"},
        {"frames": 2},
        {"click": "Canvas/ObjectiveScreen/Panel/OkButton"},
        {"frames": 5},
        {"aim": "Level 1/Thug1/Body/Neck/Head"},
        {"frames": 2},
        {"input": {"buttons": ["Fire1"]}, "frames": 1},
        {"seconds": 5},
        {"text": ["Canvas/LevelCompletedScreen/Panel/RunFigures"]},
        {"prefs": ["LifetimeShots", "LifetimeHits", "LifetimeHeadshots", "LifetimeKills", "LifetimeLevelsStoryOne"]},
        {"quit": true}
    ])");
    // size() is unsigned, so with fewer lines the subtractions below would wrap round.
    ASSERT_GE(lines.size(), 3u);
    // Results are counted from the end: quit writes the last line, prefs the one before it and
    // text the third from last.
    EXPECT_EQ(lines[lines.size() - 3]["value"]["Canvas/LevelCompletedScreen/Panel/RunFigures"],
              "Shots 1   Hits 1   Headshots 1   Accuracy 100 %");
    const Json& prefs = lines[lines.size() - 2]["value"];
    for (const char* key : {"LifetimeShots", "LifetimeHits", "LifetimeHeadshots", "LifetimeKills", "LifetimeLevelsStoryOne"})
        EXPECT_EQ(prefs[key]["value"], 1) << key;
}

TEST(DebriefScenario, TheRailScopeCountsItsShot) {
    const std::vector<Json> lines = RunScript(R"([
        {"set_prefs": {"Map": 2, "CurrentLevelOfStoryTwo": 2, "LevelsOfStory_Two": 2}},
        {"load": "StoryTwo_Levels"},
        {"frames": 2},
        {"click": "Canvas/ObjectiveScreen/Panel/OkButton"},
        {"frames": 5},
        {"find": "SniperController"},
        {"input": {"buttons": ["Fire1"]}, "frames": 1},
        {"frames": 2},
        {"get": ["RunRecord.shots"]},
        {"quit": true}
    ])");
    ASSERT_GE(lines.size(), 3u);
    // Fifth from last: find is followed by input, frames, get and quit. One match shows that the
    // rail scope's controller is in the scene, so the shot counted below is its own.
    EXPECT_EQ(lines[lines.size() - 5]["value"].size(), 1u) << "story two's level 2 is played through the rail scope";
    EXPECT_EQ(lines[lines.size() - 2]["value"]["RunRecord.shots"], 1);
}

}  // namespace
}  // namespace cw
