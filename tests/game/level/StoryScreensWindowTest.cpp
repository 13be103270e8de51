// ctest label: window (opens a display and an OpenGL context)
// The story scene's screens (briefing, play, pause, completion, failure) drawn in a real (hidden)
// window at several shapes: each shown label's drawn text fits its rectangle, its box and the
// picture; on the play screen no two controls overlap and the advert banner's strip at the top
// right covers none of them. CROSSWIND_SHOT_DIR, when set, keeps each picture as a PNG.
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
#include "engine/services/AdsTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/FirstPersonController.h"
#include "game/level/DamageManager.h"
#include "game/level/GameStateManager.h"
#include "game/level/HarmScope.h"
#include "game/outcome/RunRecord.h"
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

struct WindowSize {
    int width;
    int height;
};

void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class StoryScreensWindowTest : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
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
        PlayerPrefsManager::SetResolution(2);
    }
    void TearDown() override {
        texts.reset();
        loop.reset();
        window.reset();
        engine.reset();
    }

    void RunFor(double seconds) { test::RunDrawingTheLast(*loop, seconds, kStep); }
    void ExpectLabelsInsideTheirBoxes(const std::string& screen) {
        test::ExpectLabelsInsideTheirBoxes(engine->GetWorld(), *texts, loop->GetRenderer().GetDrawnTexts(), screen);
    }

    // The shown controls of the play screen's corners and edges: each wholly inside the picture
    // (the desktop's safe area: nothing of a window is hidden), none overlaps another, and none
    // reaches into the banner's strip at the top right.
    void ExpectPlayControlsApartAndClearOfTheBanner(const std::string& screen) {
        static const char* const kControls[] = {"TimeBar", "PauseButton", "SoundToggle", "MusicToggle", "MiniMap",
                                                "InfoPanel", "FireButton", "ZoomButton"};
        World& world = engine->GetWorld();
        std::vector<std::pair<std::string, Rect>> shown;
        for (const char* name : kControls) {
            SceneObject* o = world.Find(std::string("Canvas/GameplayScreen/") + name);
            ASSERT_NE(o, nullptr) << name;
            if (o->IsActiveInScene()) shown.emplace_back(name, UiRect::ScreenRectOf(*o));
        }
        const glm::vec2 picture = UiSystem::GetScreenSize();
        for (const auto& [name, rect] : shown)
            EXPECT_TRUE(rect.min.x >= -0.5f && rect.min.y >= -0.5f && rect.Max().x <= picture.x + 0.5f &&
                        rect.Max().y <= picture.y + 0.5f)
                << screen << ": " << name << " reaches out of the picture";
        const float scale = world.Find("Canvas")->GetComponent<Canvas>()->GetScaleFactor();
        const AdSize banner = AdSize::Banner();
        Rect strip;
        strip.size = glm::vec2(float(banner.width), float(banner.height)) * scale;
        strip.min = picture - strip.size;
        shown.emplace_back("the banner", strip);
        auto overlap = [](const Rect& a, const Rect& b) {
            return a.min.x < b.Max().x - 0.5f && b.min.x < a.Max().x - 0.5f && a.min.y < b.Max().y - 0.5f &&
                   b.min.y < a.Max().y - 0.5f;
        };
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(shown[i].second, shown[j].second))
                    << screen << ": " << shown[i].first << " overlaps " << shown[j].first;
    }

    void KeepPicture(const std::string& screen) {
        const char* folder = std::getenv("CROSSWIND_SHOT_DIR");
        if (!folder || !*folder) return;
        int w = 0;
        int h = 0;
        const std::vector<unsigned char> rgba = loop->GetRenderer().ReadPixels(w, h);
        const std::string file = std::string(folder) + "/" + screen + "-" + std::to_string(GetParam().width) + "x" +
                                 std::to_string(GetParam().height) + ".png";
        EXPECT_TRUE(WritePng(file, w, h, rgba)) << file;
    }

    static constexpr double kStep = 1.0 / 30.0;
    test::TempDir data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameLoop> loop;
    // Measures as the UI pass draws; made once the window's context exists, gone before it.
    std::unique_ptr<gl::TextCache> texts;
};

// A story screen as a player reaches it from the loaded level's briefing.
struct StoryScreen {
    const char* name;
    std::function<void(GameStateManager&)> open;
    double settle = 0.2;
};

const std::vector<StoryScreen>& Screens() {
    static const std::vector<StoryScreen> screens = {
        {"Briefing", [](GameStateManager&) {}, 7.0},  // the objective typed out
        {"Play", [](GameStateManager& c) { c.OkButton(); }},
        {"Pause", [](GameStateManager& c) { c.OkButton(); c.PauseGame(); }},
        {"Completed", [](GameStateManager& c) { c.OkButton(); c.LevelCompleted(); }, 1.0},
        {"Failed", [](GameStateManager& c) { c.OkButton(); c.LevelFailed(); }, 1.0},
        // The debrief's lines at their longest: a reason of two lines, figures in the thousands.
        {"FailedWithReason",
         [](GameStateManager& c) {
             c.OkButton();
             RunRecord* record = RunRecord::instance.Get();
             record->shots = 12345;
             record->hits = 9999;
             record->headshots = 8888;
             const HarmScope harm({Harm::Kind::HealthBarEmptied});
             for (DamageManager* person : World::Current().FindAll<DamageManager>()) {
                 if (person->IsThug()) continue;
                 person->ApplyDamage(1000, 1);
                 break;
             }
         },
         3.5},
        {"TimeOver", [](GameStateManager& c) { c.OkButton(); c.TimeFailed(); }, 1.0},
    };
    return screens;
}

TEST_P(StoryScreensWindowTest, EveryScreenKeepsItsLabelsInsideTheirBoxes) {
    for (const StoryScreen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        // Level 4 is timed, so the play screen shows its countdown beside the switches.
        PlayerPrefsManager::SetSMap(1);
        PlayerPrefsManager::SetCurrentLevelOfStoryOne(4);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow("StoryOne_Levels", &error)) << error;
        RunFor(0.1);
        GameStateManager* controller = GameStateManager::instance.Get();
        ASSERT_NE(controller, nullptr);
        screen.open(*controller);
        RunFor(screen.settle);
        ExpectLabelsInsideTheirBoxes(screen.name);
        if (std::string(screen.name) == "Play") ExpectPlayControlsApartAndClearOfTheBanner(screen.name);
        KeepPicture(screen.name);
    }
}

// Through the scope, at every window shape: black all round the lens wherever the play screen's
// own controls leave the picture bare (above and below it in a portrait window, beside it in a
// wide one), and the police officer's health bar of a shoot-out drawn over the scope.
TEST_P(StoryScreensWindowTest, ThroughTheScopeTheSurroundCoversTheScreenAndTheOfficersBarShowsAboveIt) {
    PlayerPrefsManager::SetSMap(1);
    PlayerPrefsManager::SetCurrentLevelOfStoryOne(7);  // the shoot-out
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("StoryOne_Levels", &error)) << error;
    RunFor(0.1);
    GameStateManager* controller = GameStateManager::instance.Get();
    ASSERT_NE(controller, nullptr);
    // Clicked, so the OK's bindings start the level's shoot-out.
    ASSERT_TRUE(UiSystem::Click(*engine->GetWorld().Find("Canvas/ObjectiveScreen/Panel/OkButton")));
    RunFor(0.2);
    FirstPersonController* rig = World::Current().FindFirst<FirstPersonController>();
    ASSERT_NE(rig, nullptr);
    rig->zoomToggle = true;
    RunFor(8.0);  // zoomed in, and the long wind or distance line gone
    ASSERT_TRUE(controller->IsPlaying());
    KeepPicture("Scope");

    int w = 0;
    int h = 0;
    const std::vector<unsigned char> rgba = loop->GetRenderer().ReadPixels(w, h);
    const glm::vec2 screen = UiSystem::GetScreenSize();
    ASSERT_EQ(glm::ivec2(w, h), glm::ivec2(screen));
    const auto colourAt = [&](int x, int y) {  // screen points, bottom-left origin
        const std::size_t i = (std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4;
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]);
    };

    World& world = engine->GetWorld();
    // What may cover the surround: the lens itself and the play screen's shown controls.
    std::vector<Rect> covers;
    SceneObject* lens = world.Find("Canvas/GameplayScreen/SniperScope/Scopes/Gun0/Lens");
    ASSERT_NE(lens, nullptr);
    ASSERT_TRUE(lens->IsActiveInScene());
    const Rect lensRect = UiRect::ScreenRectOf(*lens);
    covers.push_back(lensRect);
    for (const auto& child : world.Find("Canvas/GameplayScreen")->GetChildren())
        if (child->IsActiveInScene() && child->GetName() != "SniperScope") covers.push_back(UiRect::ScreenRectOf(*child));
    SceneObject* bar = world.Find("Level 7/ShootOut/PoliceHud/Bar");
    ASSERT_NE(bar, nullptr);
    const Rect barRect = UiRect::ScreenRectOf(*bar);
    covers.push_back({barRect.min, barRect.size + glm::vec2(0.0f, 40.0f)});  // its caption above it
    const auto covered = [&](glm::vec2 p) {
        for (const Rect& r : covers)
            if (p.x >= r.min.x - 2.0f && p.y >= r.min.y - 2.0f && p.x <= r.Max().x + 2.0f && p.y <= r.Max().y + 2.0f)
                return true;
        return false;
    };
    int bare = 0;
    int dark = 0;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            if (covered({float(x), float(y)})) continue;
            ++bare;
            const glm::vec3 c = colourAt(x, y);
            dark += std::max({c.r, c.g, c.b}) < 20.0f;
        }
    EXPECT_GT(bare, 100) << "no surround to see round the lens";
    EXPECT_EQ(dark, bare) << (bare - dark) << " of " << bare << " points round the lens show the world";

    // The bar's fill, in its blue, over the scope.
    const Rect fill = UiRect::ScreenRectOf(*world.Find("Level 7/ShootOut/PoliceHud/Bar/Fill"));
    ASSERT_GT(fill.size.x, 20.0f);
    int blue = 0;
    int seen = 0;
    for (int y = int(fill.min.y) + 3; y < int(fill.Max().y) - 3; ++y)
        for (int x = int(fill.min.x) + 3; x < int(fill.Max().x) - 3; ++x, ++seen) {
            const glm::vec3 c = colourAt(x, y);
            blue += c.b > 180.0f && c.r < 110.0f && c.g > 70.0f && c.g < 160.0f;
        }
    EXPECT_GT(blue, seen * 8 / 10) << "the officer's bar is not drawn over the scope";
}

INSTANTIATE_TEST_SUITE_P(Sizes, StoryScreensWindowTest,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1920, 1080}, WindowSize{800, 600},
                                           WindowSize{600, 900}, WindowSize{600, 800}, WindowSize{500, 900},
                                           WindowSize{1280, 800}, WindowSize{2560, 1080}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace cw
