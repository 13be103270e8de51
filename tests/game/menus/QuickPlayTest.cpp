/*
 * Boots the engine on a temporary data folder, feeds a JSON list of steps to a scenario runner and
 * checks the lines it writes back. Each step leaves one JSON line in the output, so the line with
 * index n answers step n, counted from zero. Both story buttons are tried in one session, story
 * two first.
 */
#include "engine/automation/ScenarioRunner.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <sstream>

namespace cw {
namespace {

// The placeholder menu leads into play: its story buttons start the highest unlocked level.
TEST(QuickPlay, TheMenuButtonsStartTheHighestUnlockedLevelOfAStory) {
    test::TempDir dir;
    EngineOptions options;
    options.dataDir = dir.path.string();
    options.echoLog = false;
    Engine engine(options);
    std::ostringstream out;
    ScenarioRunner runner(engine, out);
    ASSERT_EQ(runner.Run(Json::parse(R"([
        {"set_prefs": {"FirstRun2": 3, "IsGDPRSet": 3, "LevelsOfStory_Two": 3}},
        {"boot": true},
        {"seconds": 4},
        {"click": "Canvas/StoryTwoButton"},
        {"frames": 2},
        {"state": true},
        {"active": ["Level 2", "Level 3"]},
        {"prefs": ["Map", "CurrentLevelOfStoryTwo"]},
        {"load": "Menus"},
        {"click": "Canvas/StoryOneButton"},
        {"frames": 2},
        {"state": true},
        {"prefs": ["Map", "CurrentLevelOfStoryOne"]}
    ])")), 0) << out.str();
    std::vector<Json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    EXPECT_EQ(lines[5]["value"]["scene"], "StoryTwo_Levels");
    // LevelsOfStory_Two is 3, so level 3 is the active one of the two roots asked for; level 2
    // must be off although it comes before the highest unlocked level.
    EXPECT_EQ(lines[6]["value"]["Level 3"]["active"], true);
    EXPECT_EQ(lines[6]["value"]["Level 2"]["active"], false);
    EXPECT_EQ(lines[7]["value"]["Map"]["value"], 2);
    EXPECT_EQ(lines[7]["value"]["CurrentLevelOfStoryTwo"]["value"], 3);
    EXPECT_EQ(lines[11]["value"]["scene"], "StoryOne_Levels");
    EXPECT_EQ(lines[12]["value"]["CurrentLevelOfStoryOne"]["value"], 1);  // nothing unlocked yet reads as level 1
}

}  // namespace
}  // namespace cw
