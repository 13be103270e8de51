// ctest label: window (opens a display and an OpenGL context)
// The rifle in a real window (hidden, on the virtual display under Xvfb), driven by real SDL
// mouse events: after a click through the briefing the gun model is held in view; a right click
// zooms into the chosen gun's scope with its reticle and the level's wind marker; a drag turns
// the view. Pictures are judged by regions. Set CROSSWIND_TEST_PICTURES to a folder to keep them.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/FirstPersonController.h"
#include "game/combat/ScopeView.h"
#include "game/level/GameStateManager.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/support/SdlClick.h"
#include "tests/support/TempAssets.h"
#include "tests/support/Display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace cw {
namespace {

using test::HasDisplay;

// Story one level 12: wind 30, the airport ahead of a high stand, the rig as the aiming component.
constexpr int kWindyLevel = 12;
constexpr const char* kOkButton = "Canvas/ObjectiveScreen/Panel/OkButton";
constexpr const char* kScope = "Canvas/GameplayScreen/SniperScope";

float Luminance(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // (x, y) in drawing pixels from the bottom-left corner.
    glm::vec3 At(int x, int y) const {
        const std::size_t i = (std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4;
        return {float(rgba[i]), float(rgba[i + 1]), float(rgba[i + 2])};
    }
    // Share of the pixels of the box darker than `level`.
    float DarkShare(glm::ivec2 min, glm::ivec2 max, float level = 30.0f) const {
        int dark = 0, n = 0;
        for (int y = min.y; y < max.y; ++y)
            for (int x = min.x; x < max.x; ++x, ++n) dark += Luminance(At(x, y)) < level;
        return n ? float(dark) / float(n) : 0.0f;
    }
    // Dark pixels per cell of a grid over the box, in steps of 5 % of the cell: the shape of a
    // reticle, with its strokes' weight.
    std::vector<int> DarkProfile(glm::ivec2 min, glm::ivec2 max, int cell) const {
        std::vector<int> profile;
        for (int y = min.y; y + cell <= max.y; y += cell)
            for (int x = min.x; x + cell <= max.x; x += cell)
                profile.push_back(int(DarkShare({x, y}, {x + cell, y + cell}) * 20.0f));
        return profile;
    }
};

class RifleWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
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
        PlayerPrefsManager::SetSensitivity(0.4f);  // what a fresh profile holds
        PlayerPrefsManager::SetSMap(1);
        PlayerPrefsManager::SetCurrentLevelOfStoryOne(kWindyLevel);
        ASSERT_TRUE(SceneManager::LoadSceneNow("StoryOne_Levels", &error)) << error;
        RunFor(1.0);
    }
    void TearDown() override {
        loop.reset();
        window.reset();
        engine.reset();
    }

    void RunFor(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kStep) loop->Step(kStep);
    }
    Picture Shot(const std::string& keepAs) {
        Picture p;
        p.rgba = loop->GetRenderer().ReadPixels(p.width, p.height);
        if (const char* folder = std::getenv("CROSSWIND_TEST_PICTURES"))
            WritePng(std::string(folder) + "/" + keepAs + ".png", p.width, p.height, p.rgba);
        return p;
    }
    void Redraw() {
        int dw = 0, dh = 0;
        window->GetDrawableSize(dw, dh);
        loop->GetRenderer().DrawFrame(Screen::GetWidth(), Screen::GetHeight(), dw, dh);
    }

    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Window points (top-left origin) of a drawing point.
    glm::ivec2 WindowPoint(glm::vec2 drawing) const {
        const auto events = test::LeftClickEvents(*window, drawing);
        return {events[0].button.x, events[0].button.y};
    }
    void MouseButton(Uint8 button, bool down, glm::ivec2 at) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window->GetId();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        Push(e);
    }
    void MouseMove(glm::ivec2 to, glm::ivec2 by) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window->GetId();
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = to.x;
        e.motion.y = to.y;
        e.motion.xrel = by.x;
        e.motion.yrel = by.y;
        Push(e);
    }
    void ClickOk() {
        const Rect ok = UiRect::ScreenRectOf(*engine->GetWorld().Find(kOkButton));
        for (const SDL_Event& e : test::LeftClickEvents(*window, ok.Center())) Push(e);
        loop->Step(kStep);
        RunFor(1.0);
        ASSERT_TRUE(GameStateManager::isGameRunning) << "the click on OK did not start play";
        ASSERT_FALSE(Application::IsPaused()) << "the game paused: a window on the shared display took the focus";
    }
    FirstPersonController* Rig() { return engine->GetWorld().FindFirst<FirstPersonController>(); }

    test::TempDir data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameLoop> loop;
};

// Lower right of the view, where the rifle is held (clear of the fire and zoom controls), and the
// strip at the screen's left edge that the scope's side bars cover.
constexpr glm::ivec2 kGunMin{760, 90}, kGunMax{900, 250};
constexpr glm::ivec2 kEdgeMin{10, 250}, kEdgeMax{120, 470};

TEST_F(RifleWindowTest, TheGunIsHeldInViewAndARightClickLooksThroughItsScopeWithReticleAndWindMarker) {
    ClickOk();
    if (HasFatalFailure()) return;
    FirstPersonController* rig = Rig();
    ASSERT_NE(rig, nullptr);
    const Picture held = Shot("rifle_not_zoomed");
    EXPECT_GT(held.DarkShare(kGunMin, kGunMax, 70.0f), 0.2f) << "no rifle in the lower right of the view";
    EXPECT_LT(held.DarkShare(kEdgeMin, kEdgeMax), 0.2f) << "the view's edge is covered while not zoomed";

    const glm::ivec2 centre = WindowPoint({640.0f, 360.0f});
    MouseButton(SDL_BUTTON_RIGHT, true, centre);
    loop->Step(kStep);
    MouseButton(SDL_BUTTON_RIGHT, false, centre);
    RunFor(2.5);
    ASSERT_TRUE(rig->zoomToggle) << "the right click did not zoom";
    EXPECT_LT(Camera::Primary()->fieldOfView, 25.0f);
    const Picture zoomed = Shot("rifle_scope_view");
    EXPECT_GT(zoomed.DarkShare(kEdgeMin, kEdgeMax), 0.95f) << "no scope bars beside the lens";
    EXPECT_LT(zoomed.DarkShare(kGunMin, kGunMax), 0.5f) << "the gun model fills the lens";
    // Gun 0's reticle: a dot on the centre and hairlines through it, clear glass between.
    EXPECT_GT(zoomed.DarkShare({637, 357}, {643, 363}), 0.8f) << "no reticle at the centre";
    EXPECT_GT(zoomed.DarkShare({500, 359}, {600, 361}), 0.8f) << "no horizontal hairline";
    EXPECT_LT(zoomed.DarkShare({680, 400}, {760, 480}), 0.2f) << "the lens is not clear beside the hairlines";
    // The wind marker of a 30 km/h wind, in gold at the bottom of the lens.
    int gold = 0;
    for (int y = 115; y < 145; ++y)
        for (int x = 560; x < 720; ++x) {
            const glm::vec3 c = zoomed.At(x, y);
            gold += c.r > 180.0f && c.g > 140.0f && c.b < 120.0f;
        }
    EXPECT_GT(gold, 150) << "no wind marker";

    // A left click on the view through the lens fires: the overlay lets the press through.
    ASSERT_TRUE(rig->canShoot);
    for (const SDL_Event& e : test::LeftClickEvents(*window, {700.0f, 420.0f})) Push(e);
    loop->Step(kStep);
    loop->Step(kStep);
    EXPECT_FALSE(rig->canShoot) << "the click through the scope did not fire";
    EXPECT_TRUE(rig->scopeAnim && rig->scopeAnim->IsInState("Recoil"));
}

TEST_F(RifleWindowTest, EveryGunHasAReticleOfItsOwn) {
    ClickOk();
    if (HasFatalFailure()) return;
    ASSERT_NE(Rig(), nullptr);
    Rig()->zoomToggle = true;
    RunFor(0.2);
    World& world = engine->GetWorld();
    std::set<std::vector<int>> shapes;
    constexpr int kGuns = 6;
    for (int g = 0; g < kGuns; ++g) {
        for (int other = 0; other < kGuns; ++other) {
            std::string path = kScope;
            path += "/Scopes/Gun" + std::to_string(other);
            world.Find(path)->SetShown(other == g);
        }
        Redraw();
        const Picture p = Shot("rifle_reticle_gun" + std::to_string(g));
        EXPECT_GT(p.DarkShare(kEdgeMin, kEdgeMax), 0.95f) << "gun " << g << " has no scope bars";
        shapes.insert(p.DarkProfile({430, 150}, {850, 570}, 20));
    }
    EXPECT_EQ(shapes.size(), std::size_t(kGuns)) << "two guns share a reticle";
}

TEST_F(RifleWindowTest, ARealDragTurnsTheViewByTheSensitivity) {
    ClickOk();
    if (HasFatalFailure()) return;
    FirstPersonController* rig = Rig();
    ASSERT_NE(rig, nullptr);
    const Picture before = Shot("rifle_before_drag");
    const glm::vec3 forward = rig->GetTransform().Forward();

    // 400 points to the right in ten moves, over the open view away from every control.
    glm::ivec2 at = WindowPoint({300.0f, 300.0f});
    MouseButton(SDL_BUTTON_LEFT, true, at);
    loop->Step(kStep);
    for (int i = 0; i < 10; ++i) {
        at.x += 40;
        MouseMove(at, {40, 0});
        loop->Step(kStep);
    }
    MouseButton(SDL_BUTTON_LEFT, false, at);
    RunFor(0.2);
    const Picture after = Shot("rifle_after_drag");

    // 400 points x 0.1 look units x the sensitivity 0.4 = 16 degrees to the right.
    const glm::vec3 now = rig->GetTransform().Forward();
    const float turned = glm::degrees(std::atan2(glm::cross(forward, now).y, glm::dot(forward, now)));
    EXPECT_NEAR(turned, 16.0f, 1.0f) << "the body did not turn right by the drag";
    EXPECT_FALSE(rig->zoomToggle);
    int changed = 0;
    for (int y = 60; y < 340; y += 4)  // below the horizon, where the stadium lies
        for (int x = 100; x < 500; x += 4) changed += glm::length(before.At(x, y) - after.At(x, y)) > 20.0f;
    EXPECT_GT(changed, 200) << "the picture did not move with the turn";
}

// Input in the frame it arrives: a look, a zoom or a step reaches the rig in the frame whose
// events hold it, and that frame's own picture shows it (no frame of delay on the way).
TEST_F(RifleWindowTest, AMoveAClickOrAKeyShowsInThePictureOfTheFrameItArrivesIn) {
    ClickOk();
    if (HasFatalFailure()) return;
    FirstPersonController* rig = Rig();
    ASSERT_NE(rig, nullptr);
    RunFor(0.3);
    const auto changedPixels = [](const Picture& a, const Picture& b) {
        int changed = 0;
        for (int y = 40; y < 680; y += 8)
            for (int x = 40; x < 1240; x += 8) changed += glm::length(a.At(x, y) - b.At(x, y)) > 20.0f;
        return changed;
    };

    // A look: the button goes down and the pointer moves, all before one frame.
    Picture before = Shot("latency_before_look");
    const glm::vec3 forward = rig->GetTransform().Forward();
    glm::ivec2 at = WindowPoint({300.0f, 300.0f});
    MouseButton(SDL_BUTTON_LEFT, true, at);
    at.x += 60;
    MouseMove(at, {60, 0});
    loop->Step(kStep);
    Picture after = Shot("latency_after_look");
    EXPECT_GT(glm::length(rig->GetTransform().Forward() - forward), 1e-3f) << "the look waited for a later frame";
    EXPECT_GT(changedPixels(before, after), 100) << "the turn is not in this frame's picture";
    MouseButton(SDL_BUTTON_LEFT, false, at);
    RunFor(0.3);

    // A key: a step forward.
    before = Shot("latency_before_step");
    const glm::vec3 position = rig->GetTransform().GetPosition();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = window->GetId();
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    key.key.keysym.sym = SDLK_w;
    Push(key);
    loop->Step(kStep);
    EXPECT_GT(glm::length(rig->GetTransform().GetPosition() - position), 1e-4f) << "the step waited for a later frame";
    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    Push(key);
    RunFor(0.5);

    // A button: the zoom begins in the frame of the right click.
    before = Shot("latency_before_zoom");
    const float fieldOfView = Camera::Primary()->fieldOfView;
    const glm::ivec2 centre = WindowPoint({640.0f, 360.0f});
    MouseButton(SDL_BUTTON_RIGHT, true, centre);
    loop->Step(kStep);
    after = Shot("latency_after_zoom");
    EXPECT_LT(Camera::Primary()->fieldOfView, fieldOfView) << "the zoom waited for a later frame";
    EXPECT_GT(changedPixels(before, after), 100) << "the zoom is not in this frame's picture";
    MouseButton(SDL_BUTTON_RIGHT, false, centre);
}

}  // namespace
}  // namespace cw
