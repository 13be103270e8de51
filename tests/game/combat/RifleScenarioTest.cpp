// The rifle through the scenario runner, as tests and the bot drive it: aim holds against the
// look, "Fire1" fires, and the rail scope's two-number limits are callable by name.
#include "engine/automation/ScenarioRunner.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace cw {
namespace {

// Plays JSON scripts through a ScenarioRunner and checks what each step reports. A script is an
// array of steps, and the runner's output is read back as one JSON value per line, so a step's
// zero-based place in the script is also its index in the results. Each run builds its own engine,
// which is gone when the run returns, so the tests judge only the reported lines. A test must
// therefore run its script before it reads a value.
class RifleScenario : public ::testing::Test {
protected:
    int Run(const std::string& script) {
        EngineOptions options;
        options.dataDir = data.path.string();
        options.echoLog = false;
        Engine engine(options);
        std::ostringstream out;
        ScenarioRunner runner(engine, out);
        const int code = runner.Run(Json::parse(script));
        // Drops the results of an earlier run, so that step indexes start from 0 again.
        lines.clear();
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return code;
    }
    // Both lookups throw when the step or its "value" is missing, so a script that stopped early
    // fails the test instead of reading past the end.
    const Json& Value(std::size_t step) const { return lines.at(step).at("value"); }
    // The last line's "error" text, or an empty string when nothing was reported or that line has
    // none.
    std::string LastError() const { return lines.empty() ? "" : lines.back().value("error", ""); }

    test::TempDir data;
    std::vector<Json> lines;
};

TEST_F(RifleScenario, AnAimIsKeptByTheLookAndFire1FiresOnce) {
    ASSERT_EQ(Run(R"([
        {"set_prefs": {"Map": 1, "CurrentLevelOfStoryOne": 16, "Sensitivity": 0.4}},
        {"load": "StoryOne_Levels"},
        {"frames": 2},
        {"click": "Canvas/ObjectiveScreen/Panel/OkButton"},
        {"frames": 3},
        {"aim": "Environments/Stadium/FloodlightMast1"},
        {"frames": 10},
        {"aim": "Environments/Stadium/FloodlightMast1"},
        {"input": {"buttons": ["Fire1"]}, "frames": 1},
        {"get": ["FirstPersonController.canShoot", "FirstPersonController.zoomToggle"]},
        {"input": {"buttons": ["Fire1"]}, "frames": 1},
        {"seconds": 1.0},
        {"get": ["FirstPersonController.canShoot"]}
    ])"), 0) << LastError();
    EXPECT_GT(Value(5).get<double>(), 1.0) << "the first aim turned nothing";
    // Step 7 repeats the aim of step 5 after ten frames, so its value shows how far the view
    // drifted in between: at most 0.05.
    EXPECT_NEAR(Value(7).get<double>(), 0.0, 0.05) << "the look turned the rig back after the aim";
    EXPECT_EQ(Value(9)["FirstPersonController.canShoot"], false);
    // Step 9 reads false just after the first press; by step 12, after a second press and 1.0 s,
    // the rifle can shoot again.
    EXPECT_EQ(Value(12)["FirstPersonController.canShoot"], true);
}

// The runner's state says whether the game holds the mouse pointer: only in play, never on the
// briefing, the pause screen (Escape frees it as it pauses) or the menus.
TEST_F(RifleScenario, ThePointerIsHeldInPlayAndFreeOnEveryOtherScreen) {
    ASSERT_EQ(Run(R"([
        {"set_prefs": {"Map": 1, "CurrentLevelOfStoryOne": 16}},
        {"load": "StoryOne_Levels"},
        {"frames": 2},
        {"state": true},
        {"click": "Canvas/ObjectiveScreen/Panel/OkButton"},
        {"frames": 2},
        {"state": true},
        {"input": {"keys": ["Escape"]}, "frames": 1},
        {"state": true},
        {"click": "Canvas/PauseScreen/Panel/ResumeButton"},
        {"frames": 1},
        {"state": true},
        {"call": "GameStateManager.MainMenuButton"},
        {"seconds": 3},
        {"state": true}
    ])"), 0) << LastError();
    std::vector<std::string> pointer;
    // The five "state" steps, in order: briefing, play, paused, resumed, menus. Adding a step to
    // the script shifts these indexes.
    for (const std::size_t step : {3, 6, 8, 11, 14}) pointer.push_back(Value(step).at("pointer").get<std::string>());
    EXPECT_EQ(pointer, (std::vector<std::string>{"free", "held", "free", "held", "free"}));
    EXPECT_EQ(Value(14).at("scene"), "Menus");
}

TEST_F(RifleScenario, TheRailScopesLimitsAreCalledWithTwoNumbers) {
    ASSERT_EQ(Run(R"([
        {"set_prefs": {"Map": 2, "CurrentLevelOfStoryTwo": 2}},
        {"load": "StoryTwo_Levels"},
        {"frames": 2},
        {"click": "Canvas/ObjectiveScreen/Panel/OkButton"},
        {"frames": 3},
        {"call": "SniperController.SetSeeLimmits", "args": [10, 5]},
        {"get": ["SniperController.upY", "SniperController.downY", "SniperController.windSpeed"]}
    ])"), 0) << LastError();
    // The arguments 10 and 5 arrive crossed and one negated: the second becomes upY as -5, the
    // first downY as 10.
    EXPECT_EQ(Value(6)["SniperController.upY"], -5.0);
    EXPECT_EQ(Value(6)["SniperController.downY"], 10.0);
    EXPECT_NEAR(Value(6)["SniperController.windSpeed"].get<double>(), -0.04, 1e-6);
}

}  // namespace
}  // namespace cw
