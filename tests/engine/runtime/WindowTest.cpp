// ctest label: window (opens a display and an OpenGL context)
// The game in a real window (on a virtual display under Xvfb): it starts and draws, a real SDL
// click reaches a button, and losing the focus pauses it. Skipped when there is no display.
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TempAssets.h"

#include <SDL.h>
#include "tests/support/SdlClick.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace cw {

class WindowPauseProbe : public Component {
public:
    static void Register(TypeBuilder<WindowPauseProbe>&) {}
    void OnAppPaused(bool paused) override { seen.push_back(paused); }
    std::vector<bool> seen;
};
CW_REGISTER_TYPE(WindowPauseProbe)

// A countdown on the game clock and routines waiting on either clock, as a level's timer and its
// timed sequences are.
class WindowClockProbe : public Component {
public:
    static void Register(TypeBuilder<WindowClockProbe>&) {}
    void OnFirstFrame() override {
        StartRoutine(Wait(false));
        StartRoutine(Wait(true));
    }
    void OnFrame() override { countdown -= double(Time::DeltaTime()); }
    Coroutine Wait(bool realTime) {
        if (realTime) co_await WaitRealSeconds{5.0f};
        else co_await WaitGameSeconds{5.0f};
        (realTime ? realWaitDone : gameWaitDone) = true;
    }
    double countdown = 60.0;
    bool gameWaitDone = false;
    bool realWaitDone = false;
};
CW_REGISTER_TYPE(WindowClockProbe)

namespace {

using test::HasDisplay;

#define SKIP_WITHOUT_DISPLAY() \
    if (!HasDisplay()) GTEST_SKIP() << "no display: run the window tests under xvfb-run"

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game binary with `args` (and the environment changes in `env`, as `env` takes them);
// returns its exit status, its standard error in `err`.
int RunGame(const std::string& args, std::string& err, const std::string& env = "") {
    const test::TempDir out;
    const auto errFile = out.path / "stderr.txt";
    const std::string command = "env " + env + " '" + std::string(CROSSWIND_BINARY) + "' " + args + " >/dev/null 2>'" +
                                errFile.string() + "'";
    const int status = std::system(command.c_str());
    err = ReadFile(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --- the binary ---------------------------------------------------------------------------------

TEST(WindowBinaryTest, StartsInAWindowOnAFreshDataFolderAndSavesTheLastFrame) {
    SKIP_WITHOUT_DISPLAY();
    const test::TempDir dir;
    const auto data = dir.path / "fresh" / "data";  // not there yet
    const auto shot = dir.path / "shot.png";
    std::string err;
    ASSERT_EQ(RunGame("--data-dir '" + data.string() + "' --size 640x360 --screenshot '" + shot.string() + "' --frames 5", err,
                      "LIBGL_ALWAYS_SOFTWARE=1"),
              0)
        << err;
    EXPECT_NE(ReadFile(data / "crosswind.log").find("Scene 'Boot' loaded"), std::string::npos);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str())) << "no PNG at " << shot;
    // Drawn at the profile's resolution step, its width following the window's 16:9.
    EXPECT_NEAR(double(image.width) / image.height, 640.0 / 360.0, 0.01) << image.width << "x" << image.height;
    EXPECT_GE(image.height, 360u);
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    // The boot scene's panel and text were drawn: far more than a cleared window's one colour.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(std::uint32_t(rgba[i]) << 16 | std::uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    EXPECT_GT(colours.size(), 10u);
}

TEST(WindowBinaryTest, WithoutADisplayItSaysToRunHeadlessAndFails) {
    const test::TempDir dir;
    std::string err;
    EXPECT_NE(RunGame("--data-dir '" + dir.path.string() + "' --frames 1", err, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"), 0);
    EXPECT_NE(err.find("cannot open the display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

TEST(WindowBinaryTest, RefusesABadCommandLineWithAMessage) {
    const struct {
        const char* args;
        const char* message;
    } rows[] = {
        {"--size 1280", "expected WIDTHxHEIGHT"},
        {"--size 1280x-4", "between 64 and 16384"},
        {"--size 12ax80", "expected WIDTHxHEIGHT"},
        {"--size 20x20", "between 64 and 16384"},
        {"--headless --screenshot x.png", "excludes"},
        {"--frames 0", "--frames"},
        {"--fps 0", "a whole number from 1 to 1000"},
        {"--fps 30.5", "a whole number from 1 to 1000"},
        {"--fps fast", "a whole number from 1 to 1000"},
        {"--headless --fps 30", "excludes"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
        std::string err;
        EXPECT_NE(RunGame(row.args, err), 0);
        EXPECT_NE(err.find(row.message), std::string::npos) << err;
    }
}

TEST(WindowBinaryTest, SaysItsVersionAndNothingElse) {
    const std::string command = "'" + std::string(CROSSWIND_BINARY) + "' --version 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0);
    EXPECT_EQ(out, std::string("crosswind ") + CROSSWIND_VERSION + "\n");
}

// --- in this process: events pushed into SDL's queue ----------------------------------------------

// A scene whose button sits away from the centre, so a wrongly mapped point misses it.
constexpr const char* kClickScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Show", "components": [
      {"type": "UiRect", "fields": {"anchorFrom": [0, 0], "anchorTo": [0, 0], "origin": [0, 0],
                                           "offset": [600, 300], "sizeOverAnchors": [80, 60]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onPress": [{"target": "@Canvas/Panel", "type": "SceneObject", "handler": "SetShown", "arg": true}]}}]},
    {"name": "Panel", "active": false, "components": [
      {"type": "UiRect", "fields": {"anchorFrom": [0, 0.5], "anchorTo": [1, 1]}},
      {"type": "Text", "fields": {"text": "The panel is shown"}}]}
  ]}
]})";

// Chooses a frame cap in the settings on its second frame, as a player on the display page would.
class FrameCapProbe : public Component {
public:
    static void Register(TypeBuilder<FrameCapProbe>&) {}
    void OnFrame() override {
        if (++frames != 2) return;
        Screen::ReleaseFrameCapHold();
        Screen::SetFrameCap(120);
    }
    int frames = 0;
};
CW_REGISTER_TYPE(FrameCapProbe)

// The game in a window of this process, on the scenes of `assets` (the game's own when null).
class WindowLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        if (UsesTestScene()) {
            assets.emplace();
            assets->Write("scenes/BuildList.json", R"(["Clicks"])");
            assets->Write("scenes/Clicks.json", kClickScene);
        }
        EngineOptions options;
        options.dataDir = data.path.string();
        options.headless = false;
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        std::string error;
        // Unmapped: the display is shared with other tests' windows, which would take the focus
        // (and so pause this game) as they open.
        window = Window::Open({.width = 800, .height = 450, .visible = false}, &error);
        ASSERT_TRUE(window) << error;
        loop = std::make_unique<GameLoop>(*engine, *window);
        ASSERT_TRUE(engine->Boot(&error)) << error;
        Step();
    }
    void TearDown() override {
        loop.reset();
        window.reset();
        engine.reset();
    }
    virtual bool UsesTestScene() const { return true; }
    void Step() { loop->Step(1.0 / 60.0); }

    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->GetId();
        e.window.event = Uint8(id);
        Push(e);
    }
    // Presses and releases the left button at a point of the drawing, in window points.
    void ClickAtDrawingPoint(glm::vec2 drawing) {
        for (const SDL_Event& e : test::LeftClickEvents(*window, drawing)) Push(e);
    }

    std::optional<test::TempAssets> assets;
    test::TempDir data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameLoop> loop;
};

// The machine suspended for 30 seconds between two frames: the game goes on by one ordinary
// frame, so the countdown and the routines' waits are where one frame takes them.
TEST_F(WindowLoopTest, AThirtySecondGapBetweenFramesRunsAsOneOrdinaryFrame) {
    WindowClockProbe* probe = engine->GetWorld().CreateObject("Clocks")->AddComponent<WindowClockProbe>();
    constexpr double kFrame = 1.0 / 50.0;
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(loop->StepMeasured(kFrame, true, false));
    const double countdown = probe->countdown;
    const double gameTime = Time::GameTime();
    const double realTime = Time::RealTime();
    Log::TakeLines();
    ASSERT_TRUE(loop->StepMeasured(30.0, true, false));
    const std::vector<std::string> said = Log::TakeLines();
    EXPECT_TRUE(std::any_of(said.begin(), said.end(),
                            [](const std::string& line) { return line.find("30.00 s passed since the last frame") != std::string::npos; }));
    EXPECT_NEAR(countdown - probe->countdown, kFrame, 1e-6);
    EXPECT_NEAR(Time::GameTime() - gameTime, kFrame, 1e-6);
    EXPECT_NEAR(Time::RealTime() - realTime, kFrame, 1e-6);
    EXPECT_FALSE(probe->gameWaitDone);
    EXPECT_FALSE(probe->realWaitDone);
    // Ordinary frames after it go on as before: the waits end after their 5 seconds of frames.
    for (int i = 0; i < 250 && !probe->realWaitDone; ++i) ASSERT_TRUE(loop->StepMeasured(kFrame, true, false));
    EXPECT_TRUE(probe->gameWaitDone);
    EXPECT_TRUE(probe->realWaitDone);
    EXPECT_NEAR(60.0 - probe->countdown, 5.0, 0.1);
}

// A fixed step (--dt) is the run's own choice, however long: no frame of it counts as a gap.
TEST_F(WindowLoopTest, AFixedStepLongerThanAQuarterSecondIsGivenAsItIs) {
    const double realTime = Time::RealTime();
    GameLoopOptions options;
    options.frames = 3;
    options.fixedStep = 0.5;
    ASSERT_EQ(loop->Run(options), 0);
    EXPECT_NEAR(Time::RealTime() - realTime, 1.5, 1e-9);
}

TEST_F(WindowLoopTest, ARealClickOnAButtonReachesItsOnClickAtAnyRenderHeight) {
    // Drawn at 360 pixels high in a window of 800x450 points: pointer positions are scaled.
    Screen::SetRenderHeight(360);
    Step();
    EXPECT_EQ(Screen::GetHeight(), 360);
    EXPECT_EQ(Screen::GetWidth(), 640);
    EXPECT_EQ(UiSystem::GetScreenSize(), glm::vec2(640.0f, 360.0f));

    SceneObject* show = engine->GetWorld().Find("Canvas/Show");
    SceneObject* panel = engine->GetWorld().Find("Canvas/Panel");
    ASSERT_TRUE(show && panel);
    const Rect button = UiRect::ScreenRectOf(*show);
    ClickAtDrawingPoint(button.Max() + glm::vec2(20.0f));  // beside it: nothing happens
    Step();
    EXPECT_FALSE(panel->IsActiveFlag());
    ClickAtDrawingPoint(button.Center());
    Step();
    EXPECT_TRUE(panel->IsActiveFlag());
}

TEST_F(WindowLoopTest, GoingToTheBackgroundPausesTheGameAndComingBackResumesIt) {
    auto* probe = engine->GetWorld().CreateObject("Probe")->AddComponent<WindowPauseProbe>();
    const struct {
        SDL_WindowEventID away, back;
    } rows[] = {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.away);
        probe->seen.clear();
        PushWindowEvent(row.away);
        Step();
        EXPECT_TRUE(Application::IsPaused());
        EXPECT_EQ(probe->seen, std::vector<bool>{true});
        // Nothing runs in the background.
        const double before = engine->GetWorld().GetTime().realTime;
        Step();
        EXPECT_EQ(engine->GetWorld().GetTime().realTime, before);

        PushWindowEvent(row.back);
        Step();
        EXPECT_FALSE(Application::IsPaused());
        EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
        EXPECT_GT(engine->GetWorld().GetTime().realTime, before);
    }
}

TEST_F(WindowLoopTest, F11TogglesDesktopFullscreenAndTheDrawingFollowsTheWindow) {
    SDL_ShowWindow(window->GetHandle());  // an unmapped window cannot go fullscreen
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.windowID = window->GetId();
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    Push(f11);
    Step();
    ASSERT_TRUE(window->IsFullscreen());
    int dw = 0;
    int dh = 0;
    window->GetDrawableSize(dw, dh);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    EXPECT_EQ(dw, desktop.w);
    EXPECT_EQ(dh, desktop.h);
    EXPECT_EQ(Screen::GetDrawableWidth(), dw);
    EXPECT_EQ(Screen::GetWidth(), dw);  // drawn at the window's own height: no resolution step in this scene
    Push(f11);
    Step();
    EXPECT_FALSE(window->IsFullscreen());
}

// What the game asks of the window (the display page) is in force by the next frame; a hold (the
// command line's --fullscreen, F11) wins for the run until released.
TEST_F(WindowLoopTest, TheGamesFullscreenAndVsyncWishesReachTheWindowAndAHoldWinsUntilReleased) {
    SDL_ShowWindow(window->GetHandle());  // an unmapped window cannot go fullscreen
    const struct {
        void (*change)();
        bool fullscreen;
    } steps[] = {
        {[] { Screen::SetFullscreen(true); }, true},
        {[] { Screen::HoldFullscreen(false); }, false},
        {[] { Screen::SetFullscreen(true); }, false},  // held: the setting waits
        {[] { Screen::ReleaseFullscreenHold(); }, true},
        {[] { Screen::SetFullscreen(false); }, false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].change();
        Step();
        EXPECT_EQ(window->IsFullscreen(), steps[i].fullscreen);
        EXPECT_EQ(Screen::IsFullscreen(), steps[i].fullscreen);
    }
    Screen::SetVsync(false);
    Step();
    EXPECT_FALSE(window->HasVsync());
}

// The frame cap the loop keeps to: the run's --fps first, then the one the player picks meanwhile.
TEST_F(WindowLoopTest, TheLoopKeepsToTheFrameCapAndTakesAChangeMadeDuringTheRun) {
    Screen::SetFrameCap(30);  // the stored setting, put in force at boot
    engine->GetWorld().CreateObject("Player")->AddComponent<FrameCapProbe>();
    Log::TakeLines();
    GameLoopOptions options;
    options.frames = 4;
    options.framesPerSecond = 45;  // --fps 45
    ASSERT_EQ(loop->Run(options), 0);
    std::vector<std::string> caps;
    for (const std::string& line : Log::TakeLines())
        if (line.find("frames a second") != std::string::npos) caps.push_back(line);
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_NE(caps[0].find("at most 45 frames a second"), std::string::npos) << caps[0];
    EXPECT_NE(caps[1].find("at most 120 frames a second"), std::string::npos) << caps[1];
    EXPECT_EQ(Screen::GetFrameCap(), 120);
}

// With "Pause on focus loss" off the game runs on behind other windows; minimising still pauses.
TEST_F(WindowLoopTest, WithoutPauseOnFocusLossTheGameRunsOnInTheBackground) {
    Application::SetPauseOnFocusLoss(false);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_FALSE(Application::IsPaused());
    const double before = engine->GetWorld().GetTime().realTime;
    Step();
    EXPECT_GT(engine->GetWorld().GetTime().realTime, before);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Step();
    EXPECT_TRUE(Application::IsPaused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    EXPECT_FALSE(Application::IsPaused());
}

TEST_F(WindowLoopTest, ClosingTheWindowQuits) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(loop->Step(1.0 / 60.0));
    EXPECT_TRUE(Platform::IsQuitRequested());
}

class WindowBootTest : public WindowLoopTest {
protected:
    bool UsesTestScene() const override { return false; }
};

TEST_F(WindowBootTest, ARealClickOnAConsentButtonLeadsToTheMenuScene) {
    SceneObject* consent = engine->GetWorld().Find("Canvas/GDPRPanel/Frame/RelevantButton");
    ASSERT_TRUE(consent && consent->IsActiveInScene()) << "a fresh data folder asks for consent first";
    Step();
    ClickAtDrawingPoint(UiRect::ScreenRectOf(*consent).Center());
    for (int frame = 0; frame < 600 && SceneManager::GetActiveSceneName() != "Menus"; ++frame) Step();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Menus");
}

}  // namespace
}  // namespace cw
