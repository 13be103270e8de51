// One chain for every event: a layer over the screen, then the UI, then the game; the first
// consumer that takes an event stops it. Fed through the desktop source as a person's events.
#include "engine/input/InputChain.h"

#include "engine/core/World.h"
#include "engine/input/DesktopInputSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cw {
namespace {

// A layer that takes presses inside its box, and everything while it covers the screen.
struct BoxLayer : UiLayer {
    Rect box{{1000, 600}, {100, 100}};
    bool covering = false;
    int presses = 0;
    void Draw(UiLayerPainter&, glm::vec2) override {}
    bool TakePointerDown(glm::vec2 point) override {
        if (!covering && !box.Contains(point)) return false;
        ++presses;
        return true;
    }
    bool CoversInput() const override { return covering; }
};

// What reaches the game's stage (nothing taken before it), optionally owning the game's keys.
struct GameRecorder : InputConsumer {
    std::vector<InputSignal::Kind> seen;
    bool ownsSpace = false;
    bool Take(const InputSignal& e, bool) override {
        seen.push_back(e.kind);
        return false;
    }
    bool Owns(const InputSignal& e) const override { return ownsSpace && e.key == KeyCode::Space; }
};

SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 ms) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.timestamp = ms;
    return e;
}

// A 1280x720 drawing with one button at the bottom left (window y runs down from the top).
class InputChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::AddSource(source);
        UiLayers::Add(layer);
        Input::GetChain().Add(InputStage::Game, game);
        SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* o = world.CreateObject("OK", canvas);
        auto* rect = o->AddComponent<UiRect>();
        rect->anchorFrom = rect->anchorTo = rect->origin = {0.0f, 0.0f};
        rect->offset = {100.0f, 100.0f};
        rect->sizeOverAnchors = {200.0f, 80.0f};
        o->AddComponent<Image>();
        button = o->AddComponent<Button>();
        button->onPress.AddListener([this](const HandlerArg&) { ++clicks; });
        world.Tick(1.0 / 60.0);
    }
    void Feed(const std::vector<SDL_Event>& events) {
        for (const auto& e : events) source->HandleEvent(e);
        Input::BeginFrame();
    }
    void Click(int x, int y) { Feed({Mouse(SDL_MOUSEBUTTONDOWN, x, y, 0), Mouse(SDL_MOUSEBUTTONUP, x, y, 50)}); }

    World world;
    std::shared_ptr<DesktopInputSource> source = std::make_shared<DesktopInputSource>();
    std::shared_ptr<BoxLayer> layer = std::make_shared<BoxLayer>();
    std::shared_ptr<GameRecorder> game = std::make_shared<GameRecorder>();
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(InputChainTest, ACoveringLayerTakesClicksAndKeysBeforeTheUiAndTheGame) {
    layer->covering = true;
    ASSERT_TRUE(UiSystem::Focus(button));
    Click(200, 580);  // on the button
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_F), Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)});
    EXPECT_EQ(layer->presses, 1);
    EXPECT_EQ(clicks, 0) << "the UI under the layer was pressed";
    EXPECT_TRUE(game->seen.empty());
    EXPECT_FALSE(Input::Pressed("Fire1"));
    EXPECT_FALSE(Input::GetAnyPressDown()) << "a press on the layer is no press of the game's";

    layer->covering = false;
    Feed({Key(SDL_KEYUP, SDL_SCANCODE_F), Key(SDL_KEYDOWN, SDL_SCANCODE_F)});
    EXPECT_TRUE(Input::Pressed("Fire1")) << "once uncovered the game's keys are the game's again";
}

TEST_F(InputChainTest, TheFirstTakerStopsAPress) {
    // The layer's box lies over nothing else; the button is the UI's; the rest is the view.
    Click(1050, 70);
    EXPECT_EQ(layer->presses, 1);
    EXPECT_FALSE(Input::Pressed("Fire1"));
    Click(200, 580);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Input::Pressed("Fire1")) << "the click on the button also fired";
    EXPECT_TRUE(game->seen.empty());
    Click(640, 300);
    EXPECT_TRUE(Input::Pressed("Fire1")) << "a click on the view fires";
    EXPECT_EQ(game->seen, std::vector<InputSignal::Kind>{InputSignal::Kind::PointerDown});
    EXPECT_EQ(layer->presses, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputChainTest, TheUiTakesAFocusedReturnAndTheGameGetsTheRest) {
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), Key(SDL_KEYUP, SDL_SCANCODE_RETURN)});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Input::KeyPressed(KeyCode::Return)) << "with nothing focused Return is the game's";

    ASSERT_TRUE(UiSystem::Focus(button));
    game->seen.clear();
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), Key(SDL_KEYDOWN, SDL_SCANCODE_W)});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Input::KeyPressed(KeyCode::Return)) << "the Return that pressed the button reached the game";
    EXPECT_EQ(Input::Axis("Vertical"), 1.0f);
    EXPECT_EQ(game->seen, std::vector<InputSignal::Kind>{InputSignal::Kind::KeyDown}) << "only W goes on to the game";
}

// A key the game owns passes the UI by, focus or not; what it does not own the UI still takes.
TEST_F(InputChainTest, AKeyOwnedByALaterConsumerPassesTheUiBy) {
    ASSERT_TRUE(UiSystem::Focus(button));
    game->ownsSpace = true;
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Input::Pressed("Jump"));
    game->ownsSpace = false;
    Feed({Key(SDL_KEYUP, SDL_SCANCODE_SPACE), Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Input::Pressed("Jump"));
}

}  // namespace
}  // namespace cw
