// ctest label: window (opens a display and an OpenGL context)
// A story level in a real window (a hidden one on the virtual display under Xvfb), played with real
// SDL mouse and key events: the briefing gives way to the 3D scene and the play screen, the labels
// are legible, and pause and resume work by click and by Escape. Pictures are judged by regions,
// never whole images, so small differences between renderers do not matter. Skipped without a
// display.
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/services/AdsOverlay.h"
#include "game/ads/AdsManager.h"
#include "game/combat/FirstPersonController.h"
#include "game/combat/KillCam.h"
#include "game/level/DamageManager.h"
#include "game/level/LevelProgress.h"
#include "game/level/GameStateManager.h"
#include "game/profile/AimSettings.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/support/TempAssets.h"

#include <SDL.h>
#include "tests/support/SdlClick.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace cw {
namespace {

using test::HasDisplay;

// A timed level (0:20 on the clock) without wind or distance, so the play screen shows the time
// bar and no information panel; its environment is the train station.
constexpr int kTimedLevel = 3;

constexpr const char* kObjectiveScreen = "Canvas/ObjectiveScreen";
constexpr const char* kBriefingPanel = "Canvas/ObjectiveScreen/Panel";
constexpr const char* kOkButton = "Canvas/ObjectiveScreen/Panel/OkButton";
constexpr const char* kPauseButton = "Canvas/GameplayScreen/PauseButton";
constexpr const char* kTimeText = "Canvas/GameplayScreen/TimeBar/TimeText";
constexpr const char* kPauseScreen = "Canvas/PauseScreen";
constexpr const char* kResumeButton = "Canvas/PauseScreen/Panel/ResumeButton";
constexpr const char* kFireButton = "Canvas/GameplayScreen/FireButton";
constexpr const char* kZoomButton = "Canvas/GameplayScreen/ZoomButton";
constexpr const char* kSoundToggle = "Canvas/GameplayScreen/SoundToggle";
constexpr const char* kMusicToggle = "Canvas/GameplayScreen/MusicToggle";

// =============================================================================================
// Pixels
// =============================================================================================

using Colour = glm::vec3;  // 0..255 per channel

float Distance(const Colour& a, const Colour& b) {
    const Colour d = glm::abs(a - b);
    return std::max({d.r, d.g, d.b});
}

float Luminance(const Colour& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// One drawn frame as Renderer::ReadPixels gives it (top row first), read in the UI's screen
// points (origin bottom-left), which at these tests' size are the drawing's own pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    Colour At(int x, int uiY) const {
        const std::size_t i = (std::size_t(height - 1 - uiY) * std::size_t(width) + std::size_t(x)) * 4;
        return {float(rgba[i]), float(rgba[i + 1]), float(rgba[i + 2])};
    }
    // Every pixel of `rect` shrunk by `inset` on each side (edges are blended with what is beside).
    template <typename Visit>
    void ForEach(const Rect& rect, float inset, Visit visit) const {
        const int x0 = std::max(0, int(std::ceil(rect.min.x + inset)));
        const int y0 = std::max(0, int(std::ceil(rect.min.y + inset)));
        const int x1 = std::min(width, int(std::floor(rect.Max().x - inset)));
        const int y1 = std::min(height, int(std::floor(rect.Max().y - inset)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) visit(x, y, At(x, y));
    }
    Colour Mean(const Rect& rect, float inset = 2.0f) const {
        Colour sum(0.0f);
        int n = 0;
        ForEach(rect, inset, [&](int, int, const Colour& c) {
            sum += c;
            ++n;
        });
        return n ? sum / float(n) : Colour(-1000.0f);
    }
    // Share of the pixels of `rect` within `tolerance` of `colour`.
    float ShareNear(const Rect& rect, const Colour& colour, float tolerance, float inset = 2.0f) const {
        int near = 0;
        int n = 0;
        ForEach(rect, inset, [&](int, int, const Colour& c) {
            near += Distance(c, colour) <= tolerance;
            ++n;
        });
        return n ? float(near) / float(n) : 0.0f;
    }
    // Distinct colours in `rect`, each channel quantised to steps of 8 (dithering is not detail).
    std::size_t Colours(const Rect& rect) const {
        std::set<int> seen;
        ForEach(rect, 0.0f, [&](int, int, const Colour& c) { seen.insert(int(c.r) / 8 << 10 | int(c.g) / 8 << 5 | int(c.b) / 8); });
        return seen.size();
    }
};

// Where a label's glyphs are: the pixels of `rect` that differ clearly between a frame with the
// label and the same frame without it.
struct Glyphs {
    int pixels = 0;   // differing by more than kGlyphContrast
    int area = 0;     // pixels looked at
    float meanContrast = 0.0f;
    glm::ivec2 min{1 << 30};
    glm::ivec2 max{-1};

    static constexpr float kGlyphContrast = 60.0f;

    static Glyphs Between(const Picture& with, const Picture& without, const Rect& rect) {
        Glyphs g;
        float contrast = 0.0f;
        with.ForEach(rect, 0.0f, [&](int x, int y, const Colour& c) {
            ++g.area;
            const float d = Distance(c, without.At(x, y));
            if (d <= kGlyphContrast) return;
            ++g.pixels;
            contrast += d;
            g.min = glm::min(g.min, glm::ivec2(x, y));
            g.max = glm::max(g.max, glm::ivec2(x, y));
        });
        if (g.pixels) g.meanContrast = contrast / float(g.pixels);
        return g;
    }
    float Share() const { return area ? float(pixels) / float(area) : 0.0f; }
    glm::ivec2 Extent() const { return pixels ? max - min + glm::ivec2(1) : glm::ivec2(0); }
};

// =============================================================================================
// The fixture: the story scene loaded as the level select leaves the profile
// =============================================================================================

class StoryLevelWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no display: run the window tests under xvfb-run";
        EngineOptions options;
        options.dataDir = data.path.string();
        options.headless = false;
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        std::string error;
        // Unmapped: other tests' windows on the shared display would take the focus (and so
        // pause this game) as they open.
        window = Window::Open({.width = kWidth, .height = kHeight, .visible = false}, &error);
        ASSERT_TRUE(window) << error;
        loop = std::make_unique<GameLoop>(*engine, *window);

        // A profile past its first run and consent, sent to a timed level of story one.
        PlayerPrefsManager::SetFirstRun(PlayerPrefsManager::kYes);
        PlayerPrefsManager::SetIsGDPRSet(PlayerPrefsManager::kYes);
        PlayerPrefsManager::SetAmbientSound(PlayerPrefsManager::kYes);
        PlayerPrefsManager::SetAmbientMusic(PlayerPrefsManager::kYes);
        PlayerPrefsManager::SetSMap(1);
        PlayerPrefsManager::SetCurrentLevelOfStoryOne(kTimedLevel);
        ASSERT_TRUE(SceneManager::LoadSceneNow("StoryOne_Levels", &error)) << error;
        RunFor(1.0);  // the briefing opens and its objective types out
        ASSERT_FALSE(Application::IsPaused()) << "the game paused: a window on the shared display took the focus";
        ASSERT_EQ(Screen::GetWidth(), kWidth);
        ASSERT_EQ(Screen::GetHeight(), kHeight);
    }
    void TearDown() override {
        loop.reset();
        window.reset();
        engine.reset();
    }

    // --- time and pictures -----------------------------------------------------------------------
    void RunFor(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kStep) loop->Step(kStep);
    }
    Picture Shot() {
        Picture p;
        p.rgba = loop->GetRenderer().ReadPixels(p.width, p.height);
        EXPECT_EQ(p.width, kWidth);
        EXPECT_EQ(p.height, kHeight);
        return p;
    }
    // The current World drawn again without stepping it, `hidden` switched off meanwhile.
    Picture ShotWithout(SceneObject& hidden) {
        hidden.SetShown(false);
        int dw = 0;
        int dh = 0;
        window->GetDrawableSize(dw, dh);
        loop->GetRenderer().DrawFrame(Screen::GetWidth(), Screen::GetHeight(), dw, dh);
        Picture p = Shot();
        hidden.SetShown(true);
        loop->GetRenderer().DrawFrame(Screen::GetWidth(), Screen::GetHeight(), dw, dh);
        return p;
    }

    // --- the scene -----------------------------------------------------------------------------
    SceneObject& Find(const std::string& path) {
        SceneObject* o = engine->GetWorld().Find(path);
        EXPECT_NE(o, nullptr) << path << " is not in the story scene";
        if (!o) throw std::runtime_error(path + " is missing");
        return *o;
    }
    Rect RectOf(const std::string& path) { return UiRect::ScreenRectOf(Find(path)); }
    bool Shown(const std::string& path) { return Find(path).IsActiveInScene(); }
    // A part of the view the play screen leaves uncovered: the left third, between the top
    // controls and the bottom line of information.
    static Rect OpenView() { return Rect{{40.0f, 140.0f}, {360.0f, 420.0f}}; }

    // --- real SDL events -----------------------------------------------------------------------
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Presses and releases the left mouse button at the centre of the widget at `path`, in
    // window points as SDL reports them (top-left origin), then runs a frame to take the click.
    void ClickOn(const std::string& path) {
        for (const SDL_Event& e : test::LeftClickEvents(*window, RectOf(path).Center())) Push(e);
        loop->Step(kStep);
    }
    // Presses and releases a key over two frames, as a person's tap arrives.
    void Tap(SDL_Scancode scancode, SDL_Keycode key) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = window->GetId();
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = scancode;
            e.key.keysym.sym = key;
            Push(e);
            loop->Step(kStep);
        }
    }
    // A finger on the window at a drawing point (SDL gives touches in 0..1 of the window).
    void Finger(Uint32 type, glm::vec2 drawing) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        e.tfinger.x = drawing.x / float(Screen::GetWidth());
        e.tfinger.y = 1.0f - drawing.y / float(Screen::GetHeight());
        Push(e);
    }
    // The left mouse button goes down at a drawing point, moves by `by` drawing points in ten
    // moves, a frame each, and comes up (each part its own step, so a screen may open between).
    glm::ivec2 MouseDown(glm::vec2 at) {
        const auto events = test::LeftClickEvents(*window, at);
        Push(events[0]);
        loop->Step(kStep);
        return {events[0].button.x, events[0].button.y};
    }
    glm::ivec2 MouseMoves(glm::ivec2 from, glm::vec2 by) {
        for (int i = 0; i < 10; ++i) {
            SDL_Event move{};
            move.type = SDL_MOUSEMOTION;
            move.motion.windowID = window->GetId();
            move.motion.state = SDL_BUTTON_LMASK;
            move.motion.xrel = int(by.x / 10.0f);
            move.motion.yrel = -int(by.y / 10.0f);
            from += glm::ivec2(move.motion.xrel, move.motion.yrel);
            move.motion.x = from.x;
            move.motion.y = from.y;
            Push(move);
            loop->Step(kStep);
        }
        return from;
    }
    void MouseUp(glm::ivec2 at) {
        SDL_Event up{};
        up.type = SDL_MOUSEBUTTONUP;
        up.button.windowID = window->GetId();
        up.button.button = SDL_BUTTON_LEFT;
        up.button.state = SDL_RELEASED;
        up.button.x = at.x;
        up.button.y = at.y;
        Push(up);
        loop->Step(kStep);
    }
    void ConfirmBriefing() {
        ASSERT_TRUE(Shown(kOkButton)) << "the level opens with its briefing";
        ClickOn(kOkButton);
        RunFor(1.0);
        ASSERT_FALSE(Application::IsPaused()) << "the game paused: a window on the shared display took the focus";
        ASSERT_TRUE(GameStateManager::isGameRunning) << "the click on OK did not start play";
        ASSERT_FALSE(Shown(kObjectiveScreen));
    }

    static constexpr double kStep = 1.0 / 30.0;
    test::TempDir data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameLoop> loop;
};

Colour ImageColourOf(SceneObject& o) {
    const Image* image = o.GetComponent<Image>();
    return image ? Colour(image->color) * 255.0f : Colour(-1000.0f);
}

// =============================================================================================
// The level as it is seen
// =============================================================================================

TEST_F(StoryLevelWindowTest, AfterTheBriefingTheScreenShowsTheSceneAndThePlayControls) {
    const Picture briefing = Shot();
    // The panel's own colour: a strip inside its left edge, clear of its texts and button.
    const Rect panel = RectOf(kBriefingPanel);
    const Rect panelStrip{{panel.min.x + 6.0f, panel.Center().y - 40.0f}, {24.0f, 80.0f}};
    const Colour panelColour = briefing.Mean(panelStrip);
    EXPECT_GT(briefing.ShareNear(panelStrip, panelColour, 12.0f), 0.95f) << "the briefing panel is not one solid colour";
    const float dimmedView = Luminance(briefing.Mean(OpenView()));

    ConfirmBriefing();
    if (HasFatalFailure()) return;
    const Picture play = Shot();

    // The 3D view: detail rather than one cleared colour, brighter than behind the briefing's
    // dimming, and the panel's place now shows the scene, not the panel.
    EXPECT_GT(play.Colours(OpenView()), 12u) << "the view away from the widgets is flat";
    const Rect view = OpenView();
    const Rect upper{{view.min.x, view.Center().y}, {view.size.x, view.size.y * 0.5f}};
    const Rect lower{view.min, {view.size.x, view.size.y * 0.5f}};
    EXPECT_GT(Distance(play.Mean(upper), play.Mean(lower)), 30.0f) << "no horizon: sky and ground look the same";
    EXPECT_GT(Luminance(play.Mean(OpenView())), dimmedView + 15.0f) << "the briefing's dimming is still over the view";
    EXPECT_GT(Distance(play.Mean(panelStrip), panelColour), 20.0f) << "the briefing panel is still drawn";
    EXPECT_GT(play.Colours(panel), 12u);

    // The pause button: mostly its image's colour, with the glyphs of its label on it.
    SceneObject& pause = Find(kPauseButton);
    ASSERT_TRUE(pause.IsActiveInScene());
    const Rect pauseRect = RectOf(kPauseButton);
    const Colour pauseColour = ImageColourOf(pause);
    EXPECT_GT(play.ShareNear(pauseRect, pauseColour, 40.0f), 0.6f)
        << "the pause button is not drawn in its colour (" << pauseColour.r << ", " << pauseColour.g << ", " << pauseColour.b << ")";
    int labelPixels = 0;
    play.ForEach(pauseRect, 4.0f, [&](int, int, const Colour& c) { labelPixels += Distance(c, pauseColour) > 100.0f; });
    EXPECT_GT(labelPixels, 40) << "no glyphs of the pause button's label";

    // The time: light glyphs on the dark bar, reading the level's clock.
    EXPECT_EQ(UiSystem::DisplayedText(Find(kTimeText)).value_or(""), "00:18");
    int bright = 0;
    int dark = 0;
    play.ForEach(RectOf(kTimeText), 2.0f, [&](int, int, const Colour& c) {
        bright += Luminance(c) > 200.0f;
        dark += Luminance(c) < 140.0f;
    });
    EXPECT_GT(bright, 150) << "no glyphs in the time bar";
    EXPECT_GT(dark, bright) << "the time bar's background is not behind its text";

    // The touch controls, round and in their colours, over the view.
    for (const char* control : {kFireButton, kZoomButton}) {
        SCOPED_TRACE(control);
        ASSERT_TRUE(Shown(control));
        const Rect r = RectOf(control);
        const Rect middle{r.min + r.size * 0.2f, r.size * 0.6f};
        EXPECT_GT(play.ShareNear(middle, ImageColourOf(Find(control)), 60.0f), 0.5f) << "the control is not drawn";
        // A corner of its square lies outside the circle: the view shows there.
        const Rect corner{r.min, {r.size.x * 0.08f, r.size.y * 0.08f}};
        EXPECT_LT(play.ShareNear(corner, ImageColourOf(Find(control)), 30.0f, 0.0f), 0.5f) << "the control is not round";
    }
}

// In play the window holds the mouse: its motion turns the view without a button, a press fires
// as it goes down (over a play control too: the held pointer points at nothing), and losing the
// window's focus lets go of it; the pause screen then keeps it free.
TEST_F(StoryLevelWindowTest, InPlayTheWindowHoldsTheMouseUntilItLosesTheFocus) {
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE) << "held on the briefing";
    PlayerPrefsManager::SetSensitivity(0.5f);  // as the menus leave it (this profile never saw them)
    ConfirmBriefing();
    if (HasFatalFailure()) return;
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
    ASSERT_TRUE(Input::IsPointerHeld());

    const Camera* view = Camera::Viewing();
    ASSERT_NE(view, nullptr);
    const glm::vec3 facing = view->GetSceneObject().GetTransform().Forward();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = window->GetId();
    move.motion.xrel = 100;
    Push(move);
    loop->Step(kStep);
    EXPECT_LT(glm::dot(view->GetSceneObject().GetTransform().Forward(), facing), 0.999f) << "moving the held mouse did not look";

    const auto click = test::LeftClickEvents(*window, RectOf(kPauseButton).Center());
    Push(click[0]);
    loop->Step(kStep);
    EXPECT_TRUE(Input::Pressed("Fire1")) << "the press did not fire";
    Push(click[1]);
    loop->Step(kStep);
    EXPECT_FALSE(Shown(kPauseScreen)) << "the held pointer pressed the pause button";

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = window->GetId();
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    loop->Step(kStep);
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE) << "still held without the focus";
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    RunFor(0.2);
    EXPECT_TRUE(Shown(kPauseScreen));
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE) << "held again behind the pause screen";
}

// Held down by a finger or the mouse, the fire control is the fire button, pressed once; the zoom
// control likewise.
TEST_F(StoryLevelWindowTest, ThePlayScreensTouchControlsFireAndZoom) {
    // A held pointer points at nothing on screen: the play screen's controls take the mouse
    // while the player looks by dragging (a trackpad), as they take a finger.
    AimSettings::SetLookByDragging(true);
    ConfirmBriefing();
    if (HasFatalFailure()) return;
    const struct {
        const char* path;
        const char* button;
    } controls[] = {{kFireButton, "Fire1"}, {kZoomButton, "Zoom"}};
    for (const auto& c : controls) {
        SCOPED_TRACE(c.path);
        const auto events = test::LeftClickEvents(*window, RectOf(c.path).Center());
        Push(events[0]);
        loop->Step(kStep);
        EXPECT_TRUE(Input::Pressed(c.button));
        loop->Step(kStep);
        EXPECT_FALSE(Input::Pressed(c.button));
        EXPECT_TRUE(Input::Held(c.button)) << "not held while pressed";
        Push(events[1]);
        loop->Step(kStep);
        EXPECT_FALSE(Input::Held(c.button));
        EXPECT_TRUE(GameStateManager::isGameRunning) << "the press reached a control under it";
    }
}

TEST_F(StoryLevelWindowTest, EveryScreensLabelsAreLegible) {
    AimSettings::SetLookByDragging(true);  // the pause button is clicked, as in the test above
    // Each label against the same frame drawn without it: its glyphs must stand out from what is
    // behind, cover a fair part of where the text sits, and have the height of the font.
    struct Label {
        const char* path;
        std::string text;
    };
    const GameStateManager* controller = GameStateManager::instance.Get();
    ASSERT_TRUE(controller && controller->gameData);
    const std::string* hint = GameData::EntryAt(controller->gameData->levelHints_StoryOne, kTimedLevel - 1);
    ASSERT_NE(hint, nullptr);
    const struct {
        const char* screen;
        std::vector<Label> labels;
    } screens[] = {
        {"briefing",
         {{"Canvas/ObjectiveScreen/Panel/Title", "MISSION BRIEFING"},
          {"Canvas/ObjectiveScreen/Panel/Hint", *hint},  // the level's own hint
          {"Canvas/ObjectiveScreen/Panel/OkButton/Label", "OK"}}},
        {"play", {{kTimeText, "00:18"}, {"Canvas/GameplayScreen/PauseButton/Label", "II"}}},
        {"pause", {{"Canvas/PauseScreen/Panel/Title", "PAUSED"}, {"Canvas/PauseScreen/Panel/ResumeButton/Label", "Resume"}}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.screen);
        if (screen.screen == std::string("play")) ConfirmBriefing();
        if (screen.screen == std::string("pause")) {
            ClickOn(kPauseButton);
            ASSERT_TRUE(Shown(kPauseScreen));
            loop->Step(kStep);
        }
        if (HasFatalFailure()) return;
        const Picture with = Shot();
        for (const Label& label : screen.labels) {
            SCOPED_TRACE(label.path);
            SceneObject& o = Find(label.path);
            ASSERT_TRUE(o.IsActiveInScene());
            const Text* text = o.GetComponent<Text>();
            ASSERT_NE(text, nullptr);
            ASSERT_EQ(text->text, label.text);
            const Canvas* canvas = UiRect::RootCanvasOf(o);
            const float fontPixels = float(text->fontSize) * (canvas ? canvas->GetScaleFactor() : 1.0f);

            const Glyphs glyphs = Glyphs::Between(with, ShotWithout(o), UiRect::ScreenRectOf(o));
            // Within the box the glyphs span, strokes fill a good part (not a speck, not a smear).
            const glm::ivec2 extent = glyphs.Extent();
            const float inked = extent.x * extent.y > 0 ? float(glyphs.pixels) / float(extent.x * extent.y) : 0.0f;
            EXPECT_GT(inked, 0.12f) << glyphs.pixels << " glyph pixels in " << extent.x << "x" << extent.y;
            EXPECT_LT(inked, 0.9f) << "a block, not letters";
            EXPECT_GT(glyphs.meanContrast, 90.0f) << "the text hardly stands out from its background";
            // Capitals are about 0.7 of the font size high; the whole line as wide as its letters.
            EXPECT_GT(float(extent.y), 0.55f * fontPixels) << "the glyphs are too small to read";
            EXPECT_LT(float(extent.y), 1.6f * fontPixels);
            EXPECT_GT(float(extent.x), 0.2f * fontPixels * float(text->text.size())) << "the line is narrower than its letters";
        }
    }
}

// =============================================================================================
// Pausing
// =============================================================================================

TEST_F(StoryLevelWindowTest, ClicksOnPauseAndResumeStopAndRestartTheGame) {
    // A held pointer points at nothing on screen: the play screen's controls take the mouse
    // while the player looks by dragging (a trackpad), as they take a finger.
    AimSettings::SetLookByDragging(true);
    ConfirmBriefing();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Time::GetTimeScale(), 1.0f);
    const float playing = Luminance(Shot().Mean(OpenView()));

    ClickOn(kPauseButton);
    EXPECT_EQ(Time::GetTimeScale(), 0.0f);
    EXPECT_FALSE(GameStateManager::isGameRunning);
    ASSERT_TRUE(Shown(kPauseScreen));
    const std::string clock = UiSystem::DisplayedText(Find(kTimeText)).value_or("");
    const double gameTime = Time::GameTime();
    RunFor(1.0);
    EXPECT_EQ(Time::GameTime(), gameTime) << "the game clock runs behind the pause screen";
    EXPECT_EQ(UiSystem::DisplayedText(Find(kTimeText)).value_or(""), clock);
    const Picture paused = Shot();
    EXPECT_LT(Luminance(paused.Mean(OpenView())), 0.6f * playing) << "the pause screen does not dim the view";
    EXPECT_GT(paused.Colours(RectOf(kResumeButton)), 2u);

    ClickOn(kResumeButton);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_TRUE(GameStateManager::isGameRunning);
    EXPECT_FALSE(Shown(kPauseScreen));
    RunFor(1.0);
    EXPECT_GT(Time::GameTime(), gameTime + 0.9);
    EXPECT_NEAR(Luminance(Shot().Mean(OpenView())), playing, 0.1f * playing + 3.0f) << "the view stays dimmed after resuming";
}

TEST_F(StoryLevelWindowTest, EscapePausesPlayAndResumesItButNotTheBriefing) {
    // The briefing has no pause screen to go to: Escape there would leave the player stranded.
    Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f) << "Escape during the briefing must not pause";
    EXPECT_FALSE(Shown(kPauseScreen));
    EXPECT_TRUE(Shown(kObjectiveScreen));

    ConfirmBriefing();
    if (HasFatalFailure()) return;
    Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    EXPECT_EQ(Time::GetTimeScale(), 0.0f) << "Escape in play must pause the game (the level controller reads KeyCode::Escape)";
    EXPECT_TRUE(Shown(kPauseScreen)) << "Escape in play must open the pause screen";
    EXPECT_FALSE(GameStateManager::isGameRunning);

    Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f) << "Escape on the pause screen must resume the game";
    EXPECT_FALSE(Shown(kPauseScreen));
    EXPECT_TRUE(GameStateManager::isGameRunning);
}

// =============================================================================================
// Touch controls, and the screens above play
// =============================================================================================

// FIRE, ZOOM and the two sound switches are for a touch player: a finger brings them at once;
// a few seconds of mouse or keys without a touch put them away. The pause button stays.
TEST_F(StoryLevelWindowTest, TheTouchControlsShowWhileTouchIsUsedAndHideAfterAFewSecondsOfOtherInput) {
    ConfirmBriefing();  // by mouse, a second ago
    if (HasFatalFailure()) return;
    const auto expectShown = [&](bool shown, const char* when) {
        for (const char* control : {kFireButton, kZoomButton, kSoundToggle, kMusicToggle})
            EXPECT_EQ(Shown(control), shown) << control << " " << when;
        EXPECT_TRUE(Shown(kPauseButton)) << when;
    };
    expectShown(true, "as play begins");
    RunFor(2.5);
    expectShown(false, "3.5 s after the mouse's click on OK");

    // A finger's drag over the view, and they are back in that frame.
    const glm::vec2 at = OpenView().Center();
    Finger(SDL_FINGERDOWN, at);
    loop->Step(kStep);
    expectShown(true, "at the touch");
    Finger(SDL_FINGERMOTION, at + glm::vec2(30.0f, 0.0f));
    Finger(SDL_FINGERUP, at + glm::vec2(30.0f, 0.0f));
    RunFor(4.0);
    expectShown(true, "with nothing else used since the touch");

    // Then the keyboard: they stay a few seconds, then go.
    Tap(SDL_SCANCODE_Q, SDLK_q);
    RunFor(2.0);
    expectShown(true, "2 s after a key");
    Tap(SDL_SCANCODE_Q, SDLK_q);
    RunFor(1.5);
    expectShown(false, "3.5 s of keys");
}

// A drag, the walk keys, the fire key and a pad's look stick on a screen over the play screen
// reach neither the rifle behind it (it neither turns, walks nor fires) nor the screen's focus:
// its main button keeps it, so Return still presses it.
TEST_F(StoryLevelWindowTest, InputOnAScreenAbovePlayNeverReachesTheRifleNorTakesTheFocusOffItsMainButton) {
    const struct {
        const char* screen;
        void (GameStateManager::*open)();
        const char* mainButton;
    } rows[] = {
        {"pause", &GameStateManager::PauseGame, "Canvas/PauseScreen/Panel/ResumeButton"},
        {"completion", static_cast<void (GameStateManager::*)()>(&GameStateManager::LevelCompleted),
         "Canvas/LevelCompletedScreen/Panel/NextButton"},
        {"failure", static_cast<void (GameStateManager::*)()>(&GameStateManager::LevelFailed),
         "Canvas/LevelFailScreen/Panel/RetryButton"},
    };
    AimSettings::SetLookByDragging(true);  // the pointer is free in play: a drag there looks
    for (const auto& row : rows) {
        SCOPED_TRACE(row.screen);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow("StoryOne_Levels", &error)) << error;
        RunFor(1.0);
        ConfirmBriefing();
        if (HasFatalFailure()) return;
        FirstPersonController* rig = engine->GetWorld().FindFirst<FirstPersonController>();
        ASSERT_NE(rig, nullptr);
        const Camera* view = Camera::Primary();
        // A drag that began on the view in play goes on after the screen has come up.
        glm::ivec2 at = MouseDown(OpenView().Center());
        (GameStateManager::instance.Get()->*row.open)();
        loop->Step(kStep);
        const glm::quat aim = view->GetTransform().GetRotation();
        at = MouseMoves(at, {300.0f, 80.0f});
        MouseUp(at);
        EXPECT_GT(std::abs(glm::dot(view->GetTransform().GetRotation(), aim)), 1.0f - 1e-6f)
            << "a drag begun in play turned the view behind the screen";

        RunFor(1.0);
        const Selectable* main = Find(row.mainButton).GetComponent<Button>();
        ASSERT_EQ(UiSystem::GetFocused(), main) << "the screen opens with its main button focused";
        const glm::vec3 stands = rig->GetTransform().GetPosition();
        const bool ready = rig->canShoot;

        MouseUp(MouseMoves(MouseDown(OpenView().Center()), {300.0f, 80.0f}));
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = window->GetId();
        key.key.state = SDL_PRESSED;
        key.key.keysym.scancode = SDL_SCANCODE_W;
        key.key.keysym.sym = SDLK_w;
        Push(key);
        RunFor(0.5);
        key.type = SDL_KEYUP;
        key.key.state = SDL_RELEASED;
        Push(key);
        Tap(SDL_SCANCODE_F, SDLK_f);  // the fire key
        // A pad's right stick, which looks in play, pushed right for a moment.
        SDL_Event stick{};
        stick.type = SDL_CONTROLLERAXISMOTION;
        stick.caxis.which = 7;
        stick.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
        stick.caxis.value = 30000;
        Push(stick);
        RunFor(0.3);
        stick.caxis.value = 0;
        Push(stick);
        RunFor(0.2);

        EXPECT_GT(std::abs(glm::dot(view->GetTransform().GetRotation(), aim)), 1.0f - 1e-6f) << "the view turned";
        EXPECT_LT(glm::length(rig->GetTransform().GetPosition() - stands), 1e-4f) << "the rig walked";
        EXPECT_EQ(rig->canShoot, ready) << "the rifle fired";
        EXPECT_EQ(UiSystem::GetFocused(), main) << "the drag took the focus off the main button";
    }
}

// The kill cam has the whole picture: neither the play screen nor the advert banner is drawn over
// it; both are back once it is over, for the rest of the completion delay.
TEST_F(StoryLevelWindowTest, TheKillCamShowsNeitherThePlayScreenNorTheBanner) {
    engine->GetWorld().CreateObject("Ads")->AddComponent<AdsManager>();
    RunFor(0.5);  // the ads service starts
    ConfirmBriefing();
    if (HasFatalFailure()) return;
    ASSERT_EQ(AdsOverlay::GetBanners({float(kWidth), float(kHeight)}).size(), 1u) << "no banner in play";
    const Colour fireColour = ImageColourOf(Find(kFireButton));
    const Rect fire = RectOf(kFireButton);
    const Rect fireMiddle{fire.min + fire.size * 0.3f, fire.size * 0.4f};

    // The level's thugs fall, the last to a shot through the head, as the rifle reports it.
    World& world = engine->GetWorld();
    std::vector<DamageManager*> thugs;
    for (DamageManager* person : world.FindAll<DamageManager>())
        if (person->IsThug() && person->GetSceneObject().IsActiveInScene()) thugs.push_back(person);
    ASSERT_FALSE(thugs.empty());
    for (std::size_t i = 0; i + 1 < thugs.size(); ++i) thugs[i]->ApplyDamage(1000, 1);
    DamageManager* last = thugs.back();
    Transform& body = last->GetTransform();
    RayHitInfo hit;
    hit.point = body.GetPosition() + glm::vec3(0.0f, 1.6f, 0.0f);
    hit.transform = &body;
    KillCam::NoteShot(BulletFlight::Straight(Camera::Primary()->GetTransform().GetPosition(), hit.point), hit);
    last->ApplyDamage(1000, 0);
    KillCam::NoteLastThugDown(&last->GetSceneObject());
    RunFor(0.5);
    ASSERT_TRUE(KillCam::IsAnyPlaying());
    EXPECT_TRUE(AdsOverlay::GetBanners({float(kWidth), float(kHeight)}).empty()) << "the banner shows over the kill cam";
    const Picture replay = Shot();
    EXPECT_LT(replay.ShareNear(fireMiddle, fireColour, 40.0f), 0.2f) << "the FIRE control shows over the kill cam";

    KillCam::instance.Get()->Skip();
    RunFor(0.2);
    ASSERT_FALSE(KillCam::IsAnyPlaying());
    EXPECT_EQ(AdsOverlay::GetBanners({float(kWidth), float(kHeight)}).size(), 1u) << "the banner is not back";
    const Picture after = Shot();
    EXPECT_GT(after.ShareNear(fireMiddle, fireColour, 40.0f), 0.5f) << "the play screen is not back";
}

// =============================================================================================
// The banner
// =============================================================================================

// Play asks for a banner at the top right; once it has loaded it is drawn there at its size,
// over the play screen.
TEST_F(StoryLevelWindowTest, ThePlayScreensBannerIsDrawnAtTheTopRight) {
    engine->GetWorld().CreateObject("Ads")->AddComponent<AdsManager>();
    RunFor(0.5);  // the ads service starts
    ConfirmBriefing();
    if (HasFatalFailure()) return;
    const auto banners = AdsOverlay::GetBanners({float(kWidth), float(kHeight)});
    ASSERT_EQ(banners.size(), 1u) << "no banner on screen after the briefing";
    const Rect strip = banners[0].rect;
    EXPECT_EQ(strip.Max(), glm::vec2(float(kWidth), float(kHeight)));
    EXPECT_EQ(strip.size, glm::vec2(320.0f, 50.0f));  // 320 by 50 points, a pixel a point at 720
    const Picture play = Shot();
    const Colour paper{245.0f, 245.0f, 237.0f};
    EXPECT_GT(play.ShareNear(strip, paper, 20.0f, 4.0f), 0.5f) << "the banner is not drawn where it was asked for";
    int letters = 0;
    play.ForEach(strip, 4.0f, [&](int, int, const Colour& c) { letters += Luminance(c) < 120.0f; });
    EXPECT_GT(letters, 50) << "no text on the banner";
    const Rect below{{strip.min.x, strip.min.y - 40.0f}, {strip.size.x, 30.0f}};
    EXPECT_LT(play.ShareNear(below, paper, 20.0f), 0.5f) << "the banner reaches further down than its size";
}

}  // namespace
}  // namespace cw
