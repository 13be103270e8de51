// Whole sessions through the runner, the way a tester plays them: a story level from a fresh boot
// to its completion, and a first session from the consent to the level select after one level.
#include "engine/automation/ScenarioRunner.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace cw {
namespace {

// Every printed line of the script in assets/scripts, which must run to its end.
std::vector<Json> RunAssetScript(const std::string& name) {
    std::ifstream file(std::string(CROSSWIND_SOURCE_ASSETS) + "/scripts/" + name);
    EXPECT_TRUE(file) << "assets/scripts/" << name << " is missing";
    if (!file) return {};
    test::TempDir dir;
    EngineOptions options;
    options.dataDir = dir.path.string();
    options.echoLog = false;
    Engine engine(options);
    std::ostringstream out;
    ScenarioRunner runner(engine, out);
    EXPECT_EQ(runner.Run(Json::parse(file)), 0) << out.str();
    std::vector<Json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    for (const Json& l : lines) {
        if (l["verb"] == "click") {
            EXPECT_EQ(l["value"], true) << "step " << l["step"] << " did not react";
        }
    }
    return lines;
}

// The last line of a verb, counting back from the end (0: the last one).
const Json& Last(const std::vector<Json>& lines, const std::string& verb, int back = 0) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if ((*it)["verb"] == verb && back-- == 0) return *it;
    }
    static const Json none;
    ADD_FAILURE() << "no " << verb << " step";
    return none;
}

void ExpectLevelOneEvents(const Json& events) {
    ASSERT_EQ(events.size(), 2u) << events.dump();
    EXPECT_EQ(events[0]["name"], "level_start_1");
    EXPECT_EQ(events[1]["name"], "level_complete_1");
}

TEST(StoryScenario, AHeadshotThroughTheScopeCompletesStoryOneLevelOne) {
    const std::vector<Json> lines = RunAssetScript("story_level_one.json");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Last(lines, "find", 1)["value"], Json::parse(R"(["Level 1/Thug1"])"));
    EXPECT_GT(Last(lines, "aim")["value"].get<double>(), 1.0);  // the view had to turn
    EXPECT_EQ(Last(lines, "find")["value"], Json::array());      // the thug is down
    const Json& shown = Last(lines, "active")["value"];
    EXPECT_EQ(shown["GameStateManager.levelCompletedScreen"]["active"], true);
    EXPECT_EQ(shown["GameStateManager.levelFailScreen"]["active"], false);
    const Json& texts = Last(lines, "text")["value"];
    EXPECT_EQ(texts["GameStateManager.currentEarnedCash"], "Cash earned : 100");
    EXPECT_EQ(texts["Canvas/LevelCompletedScreen/Panel/CoinCount"], "100");
    const Json& before = Last(lines, "prefs", 1)["value"];
    const Json& after = Last(lines, "prefs")["value"];
    EXPECT_EQ(after["Cash"]["value"].get<int>(), before["Cash"]["value"].get<int>() + 100);
    EXPECT_EQ(before["LevelsOfStory_One"]["value"], 1);
    EXPECT_EQ(after["LevelsOfStory_One"]["value"], 2);
    ExpectLevelOneEvents(Last(lines, "events")["value"]);
}

TEST(StoryScenario, AFirstSessionPlaysItsLevelAndComesBackToTheLevelSelectWithTheRewards) {
    const std::vector<Json> lines = RunAssetScript("first_session_to_level_select.json");
    ASSERT_FALSE(lines.empty());
    // The look speed set in the menu reached the level's rig.
    const Json& look = Last(lines, "get")["value"]["FirstPersonController.m_MouseLook"];
    EXPECT_NEAR(look["XSensitivity"].get<double>(), 0.9, 1e-6);
    EXPECT_EQ(Last(lines, "active", 1)["value"]["GameStateManager.levelCompletedScreen"]["active"], true);
    EXPECT_EQ(Last(lines, "state")["value"]["scene"], "Menus");
    const Json& select = Last(lines, "active")["value"];
    EXPECT_EQ(select["Canvas/LevelSelection/LevelsChap1"]["active"], true);
    EXPECT_EQ(select["Canvas/LevelSelection/LevelsChap1/Buttons/Level2/Lock"]["active"], false);  // unlocked
    EXPECT_EQ(select["Canvas/LevelSelection/LevelsChap1/Buttons/Level3/Lock"]["active"], true);
    // 2000 given, 1200 + 600 spent in the shops, 100 earned.
    EXPECT_EQ(Last(lines, "text")["value"]["Canvas/TopBar/Cash/CashText"], "300");
    const Json& prefs = Last(lines, "prefs")["value"];
    EXPECT_EQ(prefs["Cash"]["value"], 300);
    EXPECT_EQ(prefs["LevelsOfStory_One"]["value"], 2);
    EXPECT_EQ(prefs["CurrentlySelectedGun"]["value"], 1);
    EXPECT_EQ(prefs["CurrentlySelectedPlayer"]["value"], 1);
    ExpectLevelOneEvents(Last(lines, "events")["value"]);
}

}  // namespace
}  // namespace cw
