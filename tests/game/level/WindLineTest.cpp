// The long wind or distance line of the play screen, in the story scene through the runner: it
// reads out for a few seconds of play, then fades and is gone, while the short "Wind : 30" panel
// stays. Paused time does not count.
#include "engine/automation/ScenarioRunner.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace cw {
namespace {

TEST(WindLine, TheLongLineFadesAfterAFewSecondsOfPlayAndTheShortPanelStays) {
    test::TempDir data;
    EngineOptions options;
    options.dataDir = data.path.string();
    options.echoLog = false;
    Engine engine(options);
    std::ostringstream out;
    ScenarioRunner runner(engine, out, 1.0 / 60.0);
    const auto step = [&](const std::string& s) {
        std::string verb;
        return runner.RunStep(Json::parse(s), verb);
    };
    const auto shown = [&](const std::string& path) {
        return step(R"({"active": [")" + path + R"("]})")[path]["active"].get<bool>();
    };
    constexpr const char* kLine = "Canvas/GameplayScreen/LevelInfoText";
    constexpr const char* kPanel = "Canvas/GameplayScreen/InfoPanel";

    step(R"({"set_prefs": {"Map": 1, "CurrentLevelOfStoryOne": 12}})");  // a wind of 30
    step(R"({"load": "StoryOne_Levels"})");
    step(R"({"frames": 2})");
    ASSERT_EQ(step(R"({"click": "Canvas/ObjectiveScreen/Panel/OkButton"})"), true);
    step(R"({"frames": 2})");
    EXPECT_EQ(step(R"({"text": ["Canvas/GameplayScreen/LevelInfoText"]})")[kLine],
              "Look at the bottom of the Screen. Wind is blowing at the speed of 30km/h");
    EXPECT_TRUE(shown(kLine));
    step(R"({"seconds": 4})");
    EXPECT_TRUE(shown(kLine)) << "gone before it could be read";

    // Paused for a while: the line waits.
    step(R"({"call": "GameStateManager.PauseGame"})");
    step(R"({"seconds": 10})");
    step(R"({"call": "GameStateManager.ResumeGame"})");
    step(R"({"frames": 2})");
    EXPECT_TRUE(shown(kLine)) << "paused time counted";

    step(R"({"seconds": 5})");
    EXPECT_FALSE(shown(kLine)) << "still across the lens";
    EXPECT_TRUE(shown(kPanel));
}

}  // namespace
}  // namespace cw
