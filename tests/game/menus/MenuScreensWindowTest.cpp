// ctest label: window (opens a display and an OpenGL context)
// Every menu screen drawn in a real (hidden) window at a wide, a small and a portrait size: each
// shown label's drawn text fits its own rectangle, stays inside the box drawn behind it and inside
// the picture. CROSSWIND_SHOT_DIR, when set, keeps each picture as a PNG for a person to look at.
// Skipped without a display.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/TextCache.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/level/InfoDialoge.h"
#include "game/menus/AimSettingsPanel.h"
#include "game/profile/LifetimeStats.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/support/TempAssets.h"
#include "tests/support/Display.h"
#include "tests/support/ScreenChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cw {
namespace {

using test::HasDisplay;

// Draws the menu screens one after another in a hidden window of each listed size and checks the
// labels of the frame drawn last. Screens() pairs a name with a function that brings the screen up
// on a freshly loaded Menus scene; the fixture owns the engine, window, loop and text measuring
// for one size. For each entry the test loads the scene, lets it start, opens the screen, waits
// until it settles, then checks the labels and optionally saves a picture. Scene state starts anew
// with each entry, but the stored profile is shared by the whole run of a size.
struct WindowSize {
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in WindowSize's own
// namespace; without it a failing size would be printed as raw bytes.
void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// A screen as a player reaches it: what to show on top of the main menu.
struct MenuScreen {
    const char* name;
    // Called once the scene has already run for 0.1 s, so what it shows, hides or writes comes
    // after the scene's own start.
    std::function<void(World&)> open;
    double settle = 0.1;  // seconds until it stands as a player sees it
};

// ASSERT_NE leaves only this helper, and needs it to return void. A wrong path is therefore
// reported as a failure while the caller carries on with its next step.
void Show(World& world, const std::string& path, bool shown = true) {
    SceneObject* o = world.Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->SetShown(shown);
}

// For screens that take the main menu's place. Dialogs and panels that lie over the menu use Show
// alone, so the menu is still drawn behind them.
void Replace(World& world, const std::string& screen) {
    Show(world, "Canvas/MainMenu", false);
    Show(world, screen);
}

// Built once and reused for each window size, which works because the functions capture nothing
// and get the current World passed in. Prefs written by one entry remain for those after it, so
// order matters: from LockedCharacter on, character 2 is the selected one.
const std::vector<MenuScreen>& Screens() {
    static const std::vector<MenuScreen> screens = {
        {"MainMenu", [](World&) {}},
        {"NameDialog", [](World& w) { Show(w, "Canvas/NameDialog"); }, 2.2},  // its input comes after 2 s
        {"Difficulty", [](World& w) { Replace(w, "Canvas/LevelSelection"); }},
        {"StoryOne",
         [](World& w) {
             Replace(w, "Canvas/LevelSelection");
             // LevelSelection comes up on its difficulty page, which is all the Difficulty entry
             // shows. A story's level list needs that page hidden first, or the two would be drawn
             // over each other.
             Show(w, "Canvas/LevelSelection/DifficultyScreen", false);
             Show(w, "Canvas/LevelSelection/LevelsChap1");
         }},
        {"StoryTwo",
         [](World& w) {
             Replace(w, "Canvas/LevelSelection");
             Show(w, "Canvas/LevelSelection/DifficultyScreen", false);
             Show(w, "Canvas/LevelSelection/LevelsChap2");
         }},
        {"StoryThree",
         [](World& w) {
             Replace(w, "Canvas/LevelSelection");
             Show(w, "Canvas/LevelSelection/DifficultyScreen", false);
             Show(w, "Canvas/LevelSelection/LevelsChap3");
         }},
        {"Characters", [](World& w) { Replace(w, "Canvas/CharacterScreen"); }},
        {"LockedCharacter",
         [](World& w) {
             // SetUp unlocks only character 0, which leaves 2 locked. It is selected before the
             // screen is shown, so the screen comes up on it.
             PlayerPrefsManager::SetCurrentlySelectedCharacter(2);
             Replace(w, "Canvas/CharacterScreen");
             Show(w, "Canvas/CharacterScreen/TutorialGuide");
             // The showcase's greeting as it reads once typed, with a long name.
             w.Find("Canvas/CharacterScreen/TutorialGuide/GuideText")->GetComponent<Text>()->text =
                 "Hello Maximilian ! Here you can Select your Character.";
         }},
        {"Weapons", [](World& w) { Replace(w, "Canvas/GearScreen"); }},
        {"Settings", [](World& w) { Show(w, "Canvas/SettingsPanel"); }},
        {"AimSettings",
         [](World& w) {
             Show(w, "Canvas/SettingsPanel");
             Show(w, "Canvas/AimSettingsPanel");
         }},
        {"AimCapture",
         [](World& w) {
             Show(w, "Canvas/SettingsPanel");
             Show(w, "Canvas/AimSettingsPanel");
             auto* page = w.FindFirst<AimSettingsPanel>();
             // The capture is started before the texts are replaced, so the long strings below are
             // not overwritten by what starting it writes.
             page->CaptureKey(5);
             // Longer than anything the page says.
             page->captureText->text = "L Shift works the menus. Press another key for Forward";
             page->messageText->text = "Forward is now the pad's RB. Right no longer has it. Left no longer has it.";
         }},
        {"Accessibility", [](World& w) { Show(w, "Canvas/AccessibilitySettingsPanel"); }},
        {"FreeCash", [](World& w) { Show(w, "Canvas/MenuCashDialog"); }},
        {"NotEnoughCash", [](World& w) { Show(w, "Canvas/NeedCashDialog"); }},
        {"Privacy", [](World& w) { Show(w, "Canvas/PrivacyPanel"); }},
        {"Statistics",
         [](World& w) {
             // Lifetime figures at their widest.
             LifetimeStats::AddRun({2000000000, 1999999999, 1999999998, 1999999997});
             LifetimeStats::MarkLevelCompleted(1, 30);
             // Shown after the figures are stored. They have ten digits each, as many as the
             // largest signed 32-bit number, 2147483647.
             Show(w, "Canvas/StatisticsPanel");
         }},
        {"Information",
         [](World& w) {
             w.FindFirst<InfoDialoge>()->ShowInformation("You need to Play 10 levels of Story 1 to play with this character.");
         }},
        {"Loading",
         [](World& w) {
             Show(w, "Canvas/Loading");
             // Nothing is being loaded behind this screen, so its progress text is filled in by
             // hand.
             w.Find("Canvas/Loading/Progress")->GetComponent<Text>()->text = "45";
         }},
    };
    return screens;
}

// One fixture serves one window size, and all the screens are drawn through its single engine,
// window and loop.
class MenuScreensWindowTest : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        // A skip here, like a failed ASSERT below, keeps the test body from running, but TearDown
        // still runs and finds some or all of the pointers null, which reset() accepts.
        if (!HasDisplay()) GTEST_SKIP() << "no display: run the window tests under xvfb-run";
        EngineOptions options;
        options.dataDir = data.path.string();
        options.headless = false;
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        std::string error;
        window = Window::Open({.width = GetParam().width, .height = GetParam().height, .visible = false}, &error);
        ASSERT_TRUE(window) << error;
        // The loop is given references to the engine and the window, so both must exist before it
        // and outlast it.
        loop = std::make_unique<GameLoop>(*engine, *window);
        texts = std::make_unique<gl::TextCache>();
        // A profile past its first start, its tutorial and its name, with cash to show.
        PlayerPrefsManager::SetFirstRun(PlayerPrefsManager::kYes);
        // The profile is written once, before the first scene load, and each later load of Menus
        // in this size starts from it.
        PlayerPrefsManager::SetIsGDPRSet(PlayerPrefsManager::kYes);
        PlayerPrefsManager::SetIsPlayerNameSet(PlayerPrefsManager::kYes);
        PlayerPrefsManager::SetPlayerName("Maximilian");
        // Seven digits, like the ten-letter name, make the labels in the top bar wide enough to
        // put their boxes to the test.
        PlayerPrefsManager::SetCash(1234567);
        PlayerPrefsManager::SetTutorials(PlayerPrefsManager::kYes);
        PlayerPrefsManager::SetLevelsOfStory_One(5);
        PlayerPrefsManager::SetLevelsOfStory_Two(1);
        PlayerPrefsManager::SetResolution(2);
        PlayerPrefsManager::SetUnlockGun(0, PlayerPrefsManager::kYes);
        PlayerPrefsManager::SetUnlockCharacter(0, PlayerPrefsManager::kYes);
    }
    void TearDown() override {
        // Reverse order of creation: the text cache needs the window's context, and the loop
        // refers to both window and engine.
        texts.reset();
        loop.reset();
        window.reset();
        engine.reset();
    }

    void RunFor(double seconds) { test::RunDrawingTheLast(*loop, seconds, kStep); }
    // Sets the texts the renderer recorded against the rectangles in the world, so it belongs
    // right after RunFor, before anything in the scene changes.
    void ExpectLabelsInsideTheirBoxes(const std::string& screen) {
        test::ExpectLabelsInsideTheirBoxes(engine->GetWorld(), *texts, loop->GetRenderer().GetDrawnTexts(), screen);
    }

    // Does nothing when the variable is unset or empty. Otherwise the file is named after screen
    // and window size, for example StoryOne-1280x720.png, so sizes don't overwrite each other.
    void KeepPicture(const std::string& screen) {
        const char* folder = std::getenv("CROSSWIND_SHOT_DIR");
        if (!folder || !*folder) return;
        int w = 0;
        int h = 0;
        // ReadPixels fills in w and h, so the PNG takes its size from the picture read back and
        // not from the size asked for.
        const std::vector<unsigned char> rgba = loop->GetRenderer().ReadPixels(w, h);
        const std::string file = std::string(folder) + "/" + screen + "-" + std::to_string(GetParam().width) + "x" +
                                 std::to_string(GetParam().height) + ".png";
        EXPECT_TRUE(WritePng(file, w, h, rgba)) << file;
    }

    // Thirty steps a second: the usual 0.1 s is about three steps, and the name dialog's 2.2 s
    // about 66.
    static constexpr double kStep = 1.0 / 30.0;
    // Declared first and so destroyed last; the folder is still there while TearDown takes the
    // engine down.
    test::TempDir data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameLoop> loop;
    // Measures as the UI pass draws; made once the window's context exists, gone before it.
    std::unique_ptr<gl::TextCache> texts;
};

TEST_P(MenuScreensWindowTest, EveryScreenKeepsItsLabelsInsideTheirBoxes) {
    for (const MenuScreen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        std::string error;
        // A fresh scene for each entry undoes what the last one showed, hid or retyped. If the
        // load fails, the ASSERT ends the test for this size and the remaining screens are not
        // drawn.
        ASSERT_TRUE(SceneManager::LoadSceneNow("Menus", &error)) << error;
        // Lets the scene's start-up run before the screen is opened, so that it cannot undo what
        // open() sets.
        RunFor(0.1);
        screen.open(engine->GetWorld());
        RunFor(screen.settle);
        // The check and the picture use the same last drawn frame, so a saved PNG shows what was
        // measured.
        ExpectLabelsInsideTheirBoxes(screen.name);
        KeepPicture(screen.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreensWindowTest,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1920, 1080}, WindowSize{800, 600},
                                           WindowSize{600, 900}, WindowSize{1280, 800}, WindowSize{2560, 1080}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique, hence 1280x720 with a plain x, and no
                             // size may be listed twice.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace cw
