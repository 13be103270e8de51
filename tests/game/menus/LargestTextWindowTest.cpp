// ctest label: window (opens a display and an OpenGL context)
// The UI text at its largest size step, on every screen of the menu scene and of a story level,
// in a real (hidden) window at 1280x720, 800x600, 16:10 and 21:9: every text the frame drew lies inside its
// rectangle and inside the box drawn behind it, with no word broken over two lines (a text with
// no room to grow keeps its own size),
// and texts with room did grow. Read from what the renderer drew, not recomputed. With
// CROSSWIND_SHOT_DIR set, each picture is kept as a PNG. Skipped without a display.
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/TextCache.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/level/GameStateManager.h"
#include "game/level/InfoDialoge.h"
#include "game/profile/AccessibilityPrefs.h"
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

// Draws each listed screen with the UI text at its largest step and checks the pixel rectangles
// the renderer reports for it. The test is run once per WindowSize: the fixture builds engine,
// window, game loop and text measurer in that order and fills in a profile, then the test walks
// the Screens table. For each entry it loads the scene, runs it briefly, opens the screen, lets it
// settle and inspects the last frame. The checks read that frame, so nothing may run between
// settling and checking.
struct WindowSize {
    int width;
    int height;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of WindowSize.
// Without it a failure would print the parameter as raw bytes instead of 800x600.
void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// The assertion returns from this helper before a missing object is dereferenced; the caller
// carries on with the failure recorded.
void Show(World& world, const std::string& path, bool shown = true) {
    SceneObject* o = world.Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->SetShown(shown);
}

// A screen as a player reaches it, in the scene named.
struct Screen {
    const char* scene;
    const char* name;
    std::function<void(World&)> open;
    // Seconds run between opening the screen and reading the frame. Entries that leave it out get
    // 0.2; those with text or panels that take time to appear give more.
    double settle = 0.2;
};

// Dereferences without a check, so it may be called only while a level scene is loaded. In the
// table, only the StoryOne_Levels entries use it.
GameStateManager& Level() { return *GameStateManager::instance.Get(); }

const std::vector<Screen>& Screens() {
    // The table's lambdas capture this by value. The table is static and outlives this local, so a
    // capture by reference would dangle after the first call.
    auto replace = [](World& w, const std::string& screen) {
        Show(w, "Canvas/MainMenu", false);
        Show(w, screen);
    };
    // Built once and kept over scene loads, which works because the entries look up their objects
    // when they are run and hold no pointers into a world.
    static const std::vector<Screen> screens = {
        {"Menus", "MainMenu", [](World&) {}},
        {"Menus", "NameDialog", [](World& w) { Show(w, "Canvas/NameDialog"); }, 2.2},
        {"Menus", "Difficulty", [=](World& w) { replace(w, "Canvas/LevelSelection"); }},
        {"Menus", "StoryOne",
         [=](World& w) {
             replace(w, "Canvas/LevelSelection");
             // The grid and the difficulty choice share the parent shown above, so the choice is
             // hidden before the grid is shown.
             Show(w, "Canvas/LevelSelection/DifficultyScreen", false);
             Show(w, "Canvas/LevelSelection/LevelsChap1");
         }},
        {"Menus", "Characters", [=](World& w) { replace(w, "Canvas/CharacterScreen"); }},
        {"Menus", "Weapons", [=](World& w) { replace(w, "Canvas/GearScreen"); }},
        {"Menus", "Settings", [](World& w) { Show(w, "Canvas/SettingsPanel"); }},
        {"Menus", "Accessibility", [](World& w) { Show(w, "Canvas/AccessibilitySettingsPanel"); }},
        {"Menus", "FreeCash", [](World& w) { Show(w, "Canvas/MenuCashDialog"); }},
        {"Menus", "NotEnoughCash", [](World& w) { Show(w, "Canvas/NeedCashDialog"); }},
        {"Menus", "Privacy", [](World& w) { Show(w, "Canvas/PrivacyPanel"); }},
        {"Menus", "Information",
         [](World& w) {
             w.FindFirst<InfoDialoge>()->ShowInformation("You need to Play 10 levels of Story 1 to play with this character.");
         }},
        {"Menus", "Loading", [](World& w) { Show(w, "Canvas/Loading"); }},
        {"StoryOne_Levels", "Briefing", [](World&) {}, 7.0},  // the objective typed out, its caption shown
        {"StoryOne_Levels", "Play",
         [](World&) {
             Level().OkButton();
             Level().SetInformation("Hostage spotted near the terminal");
             Level().ShowKillingText("Headshot! Thug down");
             // Two cues at once: the caption line names both.
             AudioSource::PlayAt(ClipRef{"shot"}, glm::vec3(0.0f));
             // The order of the two clips matters: the test expects the caption line to read the
             // gunshot first and the hit second.
             AudioSource::PlayAt(ClipRef{"hit_body"}, glm::vec3(0.0f));
         },
         0.1},
        {"StoryOne_Levels", "Pause", [](World&) { Level().OkButton(); Level().PauseGame(); }},
        {"StoryOne_Levels", "Completed", [](World&) { Level().OkButton(); Level().LevelCompleted(); }, 1.0},
        {"StoryOne_Levels", "Failed", [](World&) { Level().OkButton(); Level().LevelFailed(); }, 1.0},
        {"StoryOne_Levels", "SkipLevel", [](World& w) { Show(w, "Canvas/SkipLevel"); }},
    };
    return screens;
}

class LargestTextWindowTest : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        // The skip comes before anything is created. TearDown still runs after it and then resets
        // empty pointers, which does nothing.
        if (!HasDisplay()) GTEST_SKIP() << "no display: run the window tests under xvfb-run";
        EngineOptions options;
        options.dataDir = data.path.string();
        options.headless = false;
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        std::string error;
        window = Window::Open({.width = GetParam().width, .height = GetParam().height, .visible = false}, &error);
        ASSERT_TRUE(window) << error;
        loop = std::make_unique<GameLoop>(*engine, *window);
        texts = std::make_unique<gl::TextCache>();
        using P = PlayerPrefsManager;
        P::SetFirstRun(P::kYes);
        P::SetIsGDPRSet(P::kYes);
        P::SetIsPlayerNameSet(P::kYes);
        // The long name and the seven-digit cash make the texts that show them wide. All these
        // values are set before the test loads its first scene.
        P::SetPlayerName("Maximilian");
        P::SetCash(1234567);
        P::SetTutorials(P::kYes);
        P::SetLevelsOfStory_One(5);
        P::SetUnlockGun(0, P::kYes);
        P::SetUnlockCharacter(0, P::kYes);
        P::SetResolution(2);
        P::SetAmbientSound(P::kYes);
        P::SetSMap(1);
        P::SetCurrentLevelOfStoryOne(4);  // timed: the countdown shows
        AccessibilityPrefs::SetCaptions(true);
        // Steps count from zero, so the last one is kSteps - 1. The assertion below stops the test
        // if that step no longer gives a scale of 1.5, the enlargement the test is about.
        AccessibilityPrefs::SetTextSize(AccessibilityPrefs::kSteps - 1);
        ASSERT_FLOAT_EQ(UiSystem::GetTextScale(), 1.5f);
    }
    // Reverse of the order of creation: the text cache goes while the window's context still
    // exists, and the loop goes before the window and engine it was given.
    void TearDown() override {
        texts.reset();
        loop.reset();
        window.reset();
        engine.reset();
    }

    void RunFor(double seconds) { test::RunDrawingTheLast(*loop, seconds, kStep); }

    // Every text drawn in the last frame: inside its rectangle (a pixel of rounding), inside the
    // nearest box drawn behind it, inside the picture. Returns how many grew past their own size.
    int ExpectDrawnTextsInside(const std::string& screen) {
        int w = 0, h = 0;
        // This call fills in the picture's width and height, so it has to come before the scale
        // below is worked out.
        const std::vector<unsigned char> rgba = loop->GetRenderer().ReadPixels(w, h);
        // Factor from UI units to picture pixels, for each axis. With a UI 1600 units wide in a
        // 1280 pixel picture, x would be 0.8.
        const glm::vec2 toPixels = glm::vec2(float(w), float(h)) / UiSystem::GetScreenSize();
        int checked = 0, grown = 0;
        for (const DrawnText& d : loop->GetRenderer().GetDrawnTexts()) {
            // Empty texts and single spaces leave nothing to measure and do not count as checked.
            if (d.text->text.empty() || d.text->text == " ") continue;
            ++checked;
            if (d.pixelSize > d.designPixelSize) ++grown;
            const SceneObject& o = d.text->GetSceneObject();
            const std::string where = screen + ": " + o.GetPath() + " \"" + d.text->text + "\" at " +
                                      std::to_string(d.pixelSize) + " px";
            // Each edge may overshoot by up to one pixel: against a left edge at 100, a text
            // starting at 99.2 passes and one at 98.5 fails.
            auto inside = [](const Rect& in, const Rect& out) {
                return in.min.x >= out.min.x - 1.0f && in.min.y >= out.min.y - 1.0f && in.Max().x <= out.Max().x + 1.0f &&
                       in.Max().y <= out.Max().y + 1.0f;
            };
            EXPECT_TRUE(inside(d.drawn, d.box)) << where << " runs out of its rectangle";
            if (d.text->wrap) {
                // The box width is rounded down, so a box of 183.7 pixels is measured as 183 and a
                // word that needs the lost fraction counts as split.
                EXPECT_FALSE(texts->SplitsAWord(d.text->text, d.text->font, d.text->fontStyle, d.pixelSize,
                                                int(std::floor(d.box.size.x))))
                    << where << " breaks a word over two lines";
            }
            EXPECT_TRUE(inside(d.drawn, Rect{{0.0f, 0.0f}, {float(w), float(h)}})) << where << " leaves the picture";
            // Climbs from the text's parent past objects without a live image and stops at the
            // first one that has it. Boxes further out are not compared, and a text with no such
            // parent skips this check.
            for (const SceneObject* box = o.GetParent(); box; box = box->GetParent()) {
                const Image* backing = box->GetComponent<Image>();
                if (!backing || !backing->IsLive()) continue;
                const Rect b = UiRect::ScreenRectOf(*box);
                EXPECT_TRUE(inside(d.drawn, Rect{b.min * toPixels, b.size * toPixels}))
                    << where << " runs out of its box " << box->GetPath();
                break;
            }
        }
        // Guards against an empty pass: with no text drawn, the loop above would check nothing and
        // report no failure.
        EXPECT_GT(checked, 0) << screen << " drew no text";
        const char* folder = std::getenv("CROSSWIND_SHOT_DIR");
        if (folder && *folder) {
            // For example largest-text-Play-800x600.png. Screen and size are both in the name, so
            // the pictures of one run do not overwrite each other.
            const std::string file = std::string(folder) + "/largest-text-" + screen + "-" + std::to_string(GetParam().width) +
                                     "x" + std::to_string(GetParam().height) + ".png";
            EXPECT_TRUE(WritePng(file, w, h, rgba)) << file;
        }
        return grown;
    }

    static constexpr double kStep = 1.0 / 30.0;
    test::TempDir data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameLoop> loop;
    std::unique_ptr<gl::TextCache> texts;  // measures words; made once the window's context exists
};

TEST_P(LargestTextWindowTest, EveryScreenKeepsItsTextInsideItsBoxesAndGrowsWhereThereIsRoom) {
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        std::string error;
        // Every entry loads its scene afresh, so what an earlier screen opened does not carry
        // over. A failed load ends the run for this window size.
        ASSERT_TRUE(SceneManager::LoadSceneNow(screen.scene, &error)) << error;
        // Lets the new scene run a few steps before the screen is opened, since the openers reach
        // for objects and components in it.
        RunFor(0.1);
        screen.open(engine->GetWorld());
        RunFor(screen.settle);
        const int grown = ExpectDrawnTextsInside(screen.name);
        // Wrapped in a string so that the characters are compared; two const char pointers would
        // compare addresses.
        if (std::string(screen.name) == "Play") {
            EXPECT_EQ(engine->GetWorld().Find("Canvas/GameplayScreen/Captions/Line/Text")->GetComponent<Text>()->text,
                      "[gunshot] [hit]");
        }
        // The inside checks alone would also pass if every text kept its own size, so each screen
        // must show at least one that grew.
        EXPECT_GT(grown, 0) << screen.name << ": no text grew at the largest size";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargestTextWindowTest,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{800, 600}, WindowSize{1280, 800},
                                           WindowSize{2560, 1080}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             // gtest needs a distinct suffix for each parameter, made of letters,
                             // digits and underscores. Two entries with the same size would clash.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace cw
