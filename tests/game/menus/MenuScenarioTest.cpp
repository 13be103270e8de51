// Scenarios through the runner as a tester plays them: the menu half of a first session (boot,
// consent, name, a character and a gun bought and chosen, sensitivity, difficulty, story and level
// by clicks, the story's briefing), the free-cash offers with and without a video, and the menu
// scene file kept in step with its generator.
#include "engine/automation/ScenarioRunner.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace cw {
namespace {

// Plays a JSON script on a fresh engine over a throwaway data folder and hands back the runner's
// output, one parsed Json per line. The scenarios read their script from the assets or build it
// with Booted, then check results by position, which relies on the runner printing one line per
// step. A nonzero exit code fails the test with the whole output as its message, yet the lines are
// still returned. The last test plays no script: it starts the scene generator in check mode and
// looks at its exit status.
std::vector<Json> RunScript(const Json& script, int* status = nullptr) {
    // Declared ahead of the engine so that it is destroyed after it: the folder outlives the
    // engine working in it.
    test::TempDir dir;
    EngineOptions options;
    options.dataDir = dir.path.string();
    options.echoLog = false;
    Engine engine(options);
    std::ostringstream out;
    ScenarioRunner runner(engine, out);
    const int code = runner.Run(script);
    if (status) *status = code;
    std::vector<Json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    EXPECT_EQ(code, 0) << out.str();
    return lines;
}

TEST(MenuScenario, AFirstSessionReachesTheBriefingOfTheChosenLevelWithEveryChoiceStored) {
    std::ifstream file(std::string(CROSSWIND_SOURCE_ASSETS) + "/scripts/menus_to_briefing.json");
    ASSERT_TRUE(file) << "assets/scripts/menus_to_briefing.json is missing";
    const std::vector<Json> lines = RunScript(Json::parse(file));
    // Guards the fixed indexes below, which count from zero up to lines[30]. A step added to or
    // removed from the script shifts them, so this count and the indexes change together.
    ASSERT_EQ(lines.size(), 32u);
    for (const Json& l : lines) {
        if (l["verb"] == "click") {
            EXPECT_EQ(l["value"], true) << "step " << l["step"] << " did not react";
        }
    }
    EXPECT_EQ(lines[4]["value"]["scene"], "Menus");
    EXPECT_EQ(lines[9]["value"]["Canvas/TopBar/NameButton/NameText"], "Bo");
    EXPECT_EQ(lines[19]["value"]["Canvas/TopBar/Cash/CashText"], "200");  // 2000 - 1200 - 600
    EXPECT_EQ(lines[28]["value"]["scene"], "StoryOne_Levels");
    EXPECT_EQ(lines[29]["value"]["Canvas/ObjectiveScreen"]["active"], true);
    const Json& prefs = lines[30]["value"];
    EXPECT_EQ(prefs["PlayerName"]["value"], "Bo");
    EXPECT_EQ(prefs["UnlockCharacter1"]["value"], 3);
    EXPECT_EQ(prefs["CurrentlySelectedPlayer"]["value"], 1);
    EXPECT_EQ(prefs["UnlockGun1"]["value"], 3);
    EXPECT_EQ(prefs["CurrentlySelectedGun"]["value"], 1);
    // Compared with a tolerance because a float 0.9 widened to double reads about 0.89999998, some
    // 2.4e-8 off, which an exact comparison would reject.
    EXPECT_NEAR(prefs["Sensitivity"]["value"].get<double>(), 0.9, 1e-6);
    EXPECT_EQ(prefs["GameDifficulty"]["value"], 1);
    EXPECT_EQ(prefs["Map"]["value"], 1);
    EXPECT_EQ(prefs["CurrentLevelOfStoryOne"]["value"], 1);
    EXPECT_EQ(prefs["SwipeTut"]["value"], 3);
}

// After boot: consent, the menu scene, the tutorial marked done so every button can be pressed.
Json Booted(std::initializer_list<Json> steps) {
    // The advert settings must stay the first step, since a test replaces script[0] to change
    // them. The tutorial pref is written before Menus is loaded, so the scene starts with it
    // already in place.
    Json script = Json::parse(R"([
        {"ads": {"load_delay": 0.1, "fill": true, "show": "ok"}},
        {"boot": true}, {"frames": 2}, {"click": "Canvas/GDPRPanel/Frame/RelevantButton"}, {"seconds": 4},
        {"set_prefs": {"SwipeTut": 3}}, {"load": "Menus"}, {"frames": 2}
    ])");
    // The caller's steps come last, so tests index results back from the end and stay right when
    // the opening steps change in number.
    for (const Json& s : steps) script.push_back(s);
    return script;
}

TEST(MenuScenario, FreeCashPaysFiftyPerEarnedVideoAndAClosedOneStaysQueued) {
    const std::vector<Json> lines = RunScript(Booted({
        Json::parse(R"({"click": "Canvas/MainMenu/FreeCashButton"})"),
        Json::parse(R"({"click": "Canvas/MenuCashDialog/Panel/WatchButton"})"),
        Json::parse(R"({"ad": "close"})"),
        Json::parse(R"({"seconds": 3})"),
        Json::parse(R"({"click": "Canvas/MenuCashDialog/Panel/WatchButton"})"),
        Json::parse(R"({"ad": "earn"})"),
        Json::parse(R"({"frames": 2})"),
        Json::parse(R"({"prefs": ["Cash"]})"),
        Json::parse(R"({"text": ["Canvas/TopBar/Cash/CashText", "Canvas/InfoDialoge/Menu/Panel/Message"]})"),
        Json::parse(R"({"active": ["Canvas/MenuCashDialog", "Canvas/InfoDialoge/Menu"]})"),
    }));
    const std::size_t n = lines.size();
    // Ten steps were appended, so n - 8 is the third of them, the "ad": "close" step; a null value
    // there means it found no advert to close.
    EXPECT_NE(lines[n - 8]["value"], nullptr) << "no advert came on screen for the first press";
    // The profile starts at 100, as the next test shows when nothing is paid. The closed video's
    // 50 stays queued and is paid with the earned one: 100 + 50 + 50 = 200.
    EXPECT_EQ(lines[n - 3]["value"]["Cash"]["value"], 200);  // both queued rewards paid
    EXPECT_EQ(lines[n - 2]["value"]["Canvas/TopBar/Cash/CashText"], "200");
    // The message names a single reward of 50, although the two together raised the cash by 100.
    EXPECT_EQ(lines[n - 2]["value"]["Canvas/InfoDialoge/Menu/Panel/Message"], "You received coins 50 cash");
    EXPECT_EQ(lines[n - 1]["value"]["Canvas/MenuCashDialog"]["active"], false);
    EXPECT_EQ(lines[n - 1]["value"]["Canvas/InfoDialoge/Menu"]["active"], true);
}

TEST(MenuScenario, WithoutAReadyVideoFreeCashSaysSoAndPaysNothing) {
    Json script = Booted({
        Json::parse(R"({"click": "Canvas/MainMenu/PlayButton"})"),
        Json::parse(R"({"click": "Canvas/LevelSelection/FreeCashButton"})"),
        Json::parse(R"({"click": "Canvas/LevelCashDialog/Panel/WatchButton"})"),
        Json::parse(R"({"prefs": ["Cash"]})"),
        Json::parse(R"({"text": ["Canvas/InfoDialoge/Menu/Panel/Message"]})"),
        Json::parse(R"({"active": ["Canvas/LevelCashDialog"]})"),
    });
    // Swaps the working adverts of Booted's first step for ones that never initialise; the boot,
    // consent and menu steps after it stay as they are.
    script[0] = Json::parse(R"({"ads": {"init": "never"}})");
    const std::vector<Json> lines = RunScript(script);
    const std::size_t n = lines.size();
    EXPECT_EQ(lines[n - 3]["value"]["Cash"]["value"], 100);
    EXPECT_EQ(lines[n - 2]["value"]["Canvas/InfoDialoge/Menu/Panel/Message"], "No video found! Try again later.");
    EXPECT_EQ(lines[n - 1]["value"]["Canvas/LevelCashDialog"]["active"], false);
}

TEST(MenuScenario, TheMenuSceneFileIsWhatItsGeneratorWrites) {
    const std::string command = "python3 " + std::string(CROSSWIND_SOURCE_ASSETS) + "/../scripts/make_menu_scene.py --check --assets " +
                                std::string(CROSSWIND_SOURCE_ASSETS) + " --crosswind " + std::string(CROSSWIND_BINARY);
    // Zero comes back only when the shell ran the command and the script exited with 0. A machine
    // without python3 gives a nonzero status too, so the test fails there instead of being
    // skipped.
    EXPECT_EQ(std::system(command.c_str()), 0) << "run scripts/make_menu_scene.py after editing it";
}

}  // namespace
}  // namespace cw
