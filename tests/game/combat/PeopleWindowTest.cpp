// ctest label: window (opens a display and an OpenGL context)
// The people of a story level as a player sees them through the scope: a thug stands out from the
// place around him, and after a shot he lies on the ground as a dead body. Judged by regions of
// the picture (what changes when the figure is hidden), never whole images. The pictures are
// also written to CROSSWIND_SCREENSHOT_DIR when it is set. Skipped without a display.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/FirstPersonController.h"
#include "game/level/DamageManager.h"
#include "game/level/GameStateManager.h"
#include "game/level/LevelProgress.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/support/TempAssets.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace cw {
namespace {

using test::HasDisplay;

// Where the pixels that a hidden figure changes lie, and how many there are.
struct Changed {
    int pixels = 0;
    glm::ivec2 min{1 << 30};
    glm::ivec2 max{-1};
    glm::ivec2 Extent() const { return pixels ? max - min + glm::ivec2(1) : glm::ivec2(0); }
};

class PeopleWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;
    static constexpr double kStep = 1.0 / 30.0;

    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no display: run the window tests under xvfb-run";
        EngineOptions options;
        options.dataDir = data.path.string();
        options.headless = false;
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        std::string error;
        window = Window::Open({.width = kWidth, .height = kHeight, .visible = false}, &error);
        ASSERT_TRUE(window) << error;
        loop = std::make_unique<GameLoop>(*engine, *window);
        PlayerPrefsManager::SetFirstRun(PlayerPrefsManager::kYes);
        PlayerPrefsManager::SetIsGDPRSet(PlayerPrefsManager::kYes);
        PlayerPrefsManager::SetSMap(1);
        PlayerPrefsManager::SetCurrentLevelOfStoryOne(1);
        ASSERT_TRUE(SceneManager::LoadSceneNow("StoryOne_Levels", &error)) << error;
        RunFor(0.5);
        ASSERT_NE(GameStateManager::instance.Get(), nullptr);
        GameStateManager::instance->OkButton();
        RunFor(0.5);
        ASSERT_FALSE(Application::IsPaused()) << "the game paused: a window on the shared display took the focus";
    }
    void TearDown() override {
        loop.reset();
        window.reset();
        engine.reset();
    }

    void RunFor(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kStep) loop->Step(kStep);
    }
    std::vector<unsigned char> Draw(int& w, int& h) {
        int dw = 0, dh = 0;
        window->GetDrawableSize(dw, dh);
        loop->GetRenderer().DrawFrame(Screen::GetWidth(), Screen::GetHeight(), dw, dh);
        return loop->GetRenderer().ReadPixels(w, h);
    }
    // The pixels that differ clearly between a frame with `figure` and one without it (drawn
    // without the sun's shadows, which would add the figure's shadow on the ground).
    Changed Compare(SceneObject& figure, const std::string& name) {
        loop->GetRenderer().SetShadows(false);
        int w = 0, h = 0;
        const std::vector<unsigned char> with = Draw(w, h);
        figure.SetShown(false);
        const std::vector<unsigned char> without = Draw(w, h);
        figure.SetShown(true);
        loop->GetRenderer().SetShadows(true);
        Save(name, w, h, with);
        Changed c;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
                int d = 0;
                for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(with[i + k]) - int(without[i + k])));
                if (d <= 40) continue;
                ++c.pixels;
                c.min = glm::min(c.min, glm::ivec2(x, y));
                c.max = glm::max(c.max, glm::ivec2(x, y));
            }
        return c;
    }
    static void Save(const std::string& name, int w, int h, const std::vector<unsigned char>& rgba) {
        if (const char* dir = std::getenv("CROSSWIND_SCREENSHOT_DIR"); dir && *dir) WritePng(std::string(dir) + "/" + name, w, h, rgba);
    }
    // The player's camera turned on `point` and zoomed in as the scope does.
    void LookAt(const glm::vec3& point, float fieldOfView) {
        Camera* camera = Camera::Primary();
        ASSERT_NE(camera, nullptr);
        camera->GetTransform().LookAt(point);
        camera->fieldOfView = fieldOfView;
        // The rig holds the view there: zoomed, at that magnification.
        if (FirstPersonController* rig = World::Current().FindFirst<FirstPersonController>()) {
            rig->zoomToggle = true;
            rig->maxFOV = fieldOfView;
        }
    }

    test::TempDir data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameLoop> loop;
};

TEST_F(PeopleWindowTest, AThugStandsInTheScopeAndLiesDeadAfterTheShot) {
    LevelProgress* progress = LevelProgress::instance.Get();
    ASSERT_NE(progress, nullptr);
    ASSERT_FALSE(progress->currentEnemies.empty());
    SceneObject& thug = *progress->currentEnemies.front().Get();
    const glm::vec3 feet = thug.GetTransform().GetPosition();
    LookAt(feet + glm::vec3(0, 0.95f, 0), 6.0f);
    loop->Step(kStep);

    // Standing: a figure clearly taller than wide, well inside the picture.
    const Changed standing = Compare(thug, "thug_standing.png");
    ASSERT_GT(standing.pixels, 800) << "the thug is too small or hidden in the zoomed view";
    EXPECT_GT(standing.Extent().y, standing.Extent().x * 1.6) << "a standing person is taller than wide";
    EXPECT_GT(standing.min.x, 0);
    EXPECT_LT(standing.max.x, kWidth - 1);

    // The shot: one hit on the head zone kills, and a dead body takes the thug's place.
    auto* damage = thug.GetComponent<DamageManager>();
    ASSERT_NE(damage, nullptr);
    EXPECT_TRUE(damage->ApplyDamage(100, 0));
    RunFor(1.5);
    SceneObject* body = nullptr;
    engine->GetWorld().ForEachObject([&](SceneObject& o) {
        if (!body && o.GetName() == "DeadThug" && o.IsActiveInScene()) body = &o;
    });
    ASSERT_NE(body, nullptr) << "no dead body after the kill";
    LookAt(body->GetTransform().GetPosition() + glm::vec3(0, 0.1f, -0.8f), 6.0f);
    loop->Step(kStep);
    const Changed lying = Compare(*body, "thug_dead.png");
    ASSERT_GT(lying.pixels, 500) << "the dead body does not show";
    EXPECT_GT(lying.Extent().x, lying.Extent().y) << "a dead body lies flat: wider than tall from the vantage point";
}

// Through the scope at the zoom a player uses, a thug and a citizen of the same level side by
// side: both figures show, each wearing its own head and shirt (the pictures are the check a
// person makes: banded shirt and flat-topped headwear against dots and round hair).
TEST_F(PeopleWindowTest, AThugAndACitizenBothShowThroughTheScope) {
    PlayerPrefsManager::SetCurrentLevelOfStoryOne(2);
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("StoryOne_Levels", &error)) << error;
    RunFor(0.5);
    GameStateManager::instance->OkButton();
    RunFor(0.5);
    LevelProgress* progress = LevelProgress::instance.Get();
    ASSERT_NE(progress, nullptr);
    ASSERT_FALSE(progress->currentEnemies.empty());
    ASSERT_FALSE(progress->currentCivilians.empty());
    for (const auto& [person, name] : {std::pair{progress->currentEnemies.front().Get(), "scope_thug.png"},
                                       std::pair{progress->currentCivilians.front().Get(), "scope_citizen.png"}}) {
        ASSERT_NE(person, nullptr);
        LookAt(person->GetTransform().GetPosition() + glm::vec3(0, 1.2f, 0), 4.0f);
        loop->Step(kStep);
        const Changed seen = Compare(*person, name);
        EXPECT_GT(seen.pixels, 800) << name << ": the figure is too small or hidden in the zoomed view";
    }
}

}  // namespace
}  // namespace cw
