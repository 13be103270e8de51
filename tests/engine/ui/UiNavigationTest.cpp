// Working the UI without a pointer: the focus moving by direction and in reading order, which
// widgets may take it, pressing the focused one, and when the focus lets go.
#include "UiTestScene.h"

#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cw::test {
namespace {

class UiNavigationTest : public UiTestScene {
protected:
    // A clickable button (an Image under it catches the pointer), placed by its bottom-left corner.
    Button* AddButton(const std::string& name, glm::vec2 bottomLeft, glm::vec2 size = {200, 60}, SceneObject* parent = nullptr) {
        SceneObject* o = Panel(name, parent, bottomLeft, size);
        auto* b = o->AddComponent<Button>();
        b->onPress.AddListener([this, name](const HandlerArg&) { clicked.push_back(name); });
        buttons[name] = b;
        return b;
    }
    std::string FocusedName() const {
        const Selectable* f = UiSystem::GetFocused();
        return f ? f->GetSceneObject().GetName() : "(none)";
    }
    // Focuses `name` and moves once, returning where the focus went.
    std::string MoveFrom(const std::string& name, glm::vec2 direction) {
        EXPECT_TRUE(UiSystem::Focus(buttons.at(name))) << name;
        UiSystem::MoveFocus(direction);
        return FocusedName();
    }

    std::map<std::string, Button*> buttons;
    std::vector<std::string> clicked;
};

constexpr glm::vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};

struct MoveCase {
    const char* from;
    glm::vec2 direction;
    const char* to;
};

TEST_F(UiNavigationTest, MovesToTheNeighbourInAGrid) {
    AddButton("TopLeft", {100, 400});
    AddButton("TopRight", {500, 400});
    AddButton("BottomLeft", {100, 200});
    AddButton("BottomRight", {500, 200});
    // Wide and low enough to sit under both columns: Down from either side reaches it.
    AddButton("Back", {250, 50}, {300, 60});

    const MoveCase cases[] = {
        {"TopLeft", kRight, "TopRight"},       {"TopLeft", kDown, "BottomLeft"},     {"TopRight", kLeft, "TopLeft"},
        {"TopRight", kDown, "BottomRight"},    {"BottomRight", kUp, "TopRight"},     {"BottomRight", kLeft, "BottomLeft"},
        {"BottomLeft", kDown, "Back"},         {"BottomRight", kDown, "Back"},       {"Back", kUp, "BottomLeft"},
        {"TopLeft", kLeft, "TopLeft"},  // nothing there: the focus stays
        {"TopLeft", kUp, "TopLeft"},
    };
    for (const MoveCase& c : cases) EXPECT_EQ(MoveFrom(c.from, c.direction), c.to) << c.from << " moved " << c.direction.x << "," << c.direction.y;
}

TEST_F(UiNavigationTest, MovesAlongAColumnAndNotSidewaysIntoIt) {
    // A column whose buttons are a few pixels out of line, as laid-out menus often are.
    AddButton("Play", {100, 500});
    AddButton("Levels", {103, 400});
    AddButton("Options", {98, 300});
    const MoveCase cases[] = {
        {"Play", kDown, "Levels"}, {"Levels", kDown, "Options"}, {"Options", kUp, "Levels"},
        {"Play", kRight, "Play"},  // Levels lies a little to the right, but below, not beside
        {"Options", kDown, "Options"},
    };
    for (const MoveCase& c : cases) EXPECT_EQ(MoveFrom(c.from, c.direction), c.to) << c.from << " moved " << c.direction.x << "," << c.direction.y;
}

TEST_F(UiNavigationTest, TheFirstMoveAndTabFollowReadingOrder) {
    // Made out of order; the right-hand button of the top row sits a little higher.
    AddButton("C", {100, 300});
    AddButton("B", {500, 510});
    AddButton("A", {100, 500});
    AddButton("D", {500, 300});

    EXPECT_EQ(UiSystem::GetFocused(), nullptr);
    EXPECT_TRUE(UiSystem::MoveFocus(kDown));
    EXPECT_EQ(FocusedName(), "A") << "with nothing focused any move focuses the top-left widget";

    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i) {
        UiSystem::FocusNext();
        order.push_back(FocusedName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "D", "A", "B"}));
    UiSystem::FocusNext(true);
    UiSystem::FocusNext(true);
    EXPECT_EQ(FocusedName(), "D");

    UiSystem::ClearFocus();
    UiSystem::FocusNext(true);
    EXPECT_EQ(FocusedName(), "D") << "Shift+Tab from nothing starts at the end";
}

TEST_F(UiNavigationTest, SkipsWidgetsAPersonCouldNotPress) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& middle)> arrange;
        bool middleTakesFocus;
    };
    const Case cases[] = {
        {"nothing done", [](SceneObject&) {}, true},
        {"hidden", [](SceneObject& m) { m.SetShown(false); }, false},
        {"not interactable", [](SceneObject& m) { m.GetComponent<Button>()->interactable = false; }, false},
        {"its button disabled", [](SceneObject& m) { m.GetComponent<Button>()->SetEnabled(false); }, false},
        {"in a group that is not interactable", [](SceneObject& m) { m.GetParent()->AddComponent<UiGroup>()->interactable = false; }, false},
        {"in a group the pointer passes through", [](SceneObject& m) { m.GetParent()->AddComponent<UiGroup>()->catchesPointer = false; }, false},
        {"covered by an image drawn after it", [this](SceneObject&) { Panel("Cover", nullptr, {380, 380}, {240, 100}); }, false},
        {"its own label over it", [this](SceneObject& m) { Panel("Label", &m, {0, 0}, {200, 60}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buttons.clear();
        for (const auto& child : std::vector(canvasObject->GetChildren())) world.DestroyImmediate(child.get());
        AddButton("Left", {100, 400});
        SceneObject* group = Element("Group", nullptr, {0, 0}, {0, 0}, {1280, 720}, {0, 0});
        AddButton("Middle", {400, 400}, {200, 60}, group);
        AddButton("Right", {700, 400});
        c.arrange(buttons.at("Middle")->GetSceneObject());

        EXPECT_EQ(MoveFrom("Left", kRight), c.middleTakesFocus ? "Middle" : "Right");
        EXPECT_EQ(UiSystem::Focus(buttons.at("Middle")), c.middleTakesFocus);
        UiSystem::ClearFocus();
        std::vector<std::string> tabbed;
        for (int i = 0; i < 3; ++i) {
            UiSystem::FocusNext();
            tabbed.push_back(FocusedName());
        }
        const std::vector<std::string> expected =
            c.middleTakesFocus ? std::vector<std::string>{"Left", "Middle", "Right"} : std::vector<std::string>{"Left", "Right", "Left"};
        EXPECT_EQ(tabbed, expected);
    }
}

TEST_F(UiNavigationTest, AnOverlayTakesTheFocusFromTheScreenUnderIt) {
    AddButton("Pause", {100, 600});
    AddButton("Sound", {900, 600});
    // The pause screen: a backdrop over the whole screen with its own button.
    SceneObject* pauseScreen = Panel("PauseScreen", nullptr, {0, 0}, {1280, 720});
    AddButton("Resume", {540, 300}, {200, 60}, pauseScreen);
    pauseScreen->SetShown(false);

    ASSERT_TRUE(UiSystem::Focus(buttons.at("Pause")));
    pauseScreen->SetShown(true);
    EXPECT_EQ(UiSystem::GetFocused(), nullptr) << "the focused button is covered now";
    UiSystem::FocusNext();
    EXPECT_EQ(FocusedName(), "Resume");
    for (glm::vec2 d : {kUp, kDown, kLeft, kRight}) EXPECT_FALSE(UiSystem::MoveFocus(d)) << "nothing under the backdrop is reachable";
    EXPECT_FALSE(UiSystem::Focus(buttons.at("Sound")));

    pauseScreen->SetShown(false);
    EXPECT_EQ(UiSystem::GetFocused(), nullptr);
    UiSystem::FocusNext();
    EXPECT_EQ(FocusedName(), "Pause");

    // A dialog on a canvas of its own, drawn above, takes the focus even where it covers nothing.
    SceneObject* dialogCanvas = world.CreateObject("DialogCanvas");
    dialogCanvas->AddComponent<UiRect>();
    dialogCanvas->AddComponent<Canvas>()->drawOrder = 5;
    SceneObject* close = Panel("Close", dialogCanvas, {540, 100}, {200, 60});
    close->AddComponent<Button>();
    EXPECT_EQ(UiSystem::GetFocused(), nullptr);
    UiSystem::MoveFocus(kUp);
    EXPECT_EQ(FocusedName(), "Close");
    EXPECT_FALSE(UiSystem::MoveFocus(kUp)) << "Pause and Sound are on the canvas below";
}

// The main button of a screen takes the focus as the screen opens, or once the dialog opened over
// it closes; a person's press drops what is still asked for.
TEST_F(UiNavigationTest, AScreensMainButtonTakesTheFocusWhenItCan) {
    AddButton("Pause", {100, 600});
    SceneObject* endScreen = Panel("EndScreen", nullptr, {0, 0}, {1280, 720});
    AddButton("Menu", {300, 100}, {200, 60}, endScreen);
    AddButton("Next", {700, 100}, {200, 60}, endScreen)->primary = true;
    endScreen->SetShown(false);
    SceneObject* dialog = Panel("Dialog", nullptr, {0, 0}, {1280, 720});
    AddButton("Ok", {540, 300}, {200, 60}, dialog)->primary = true;
    dialog->SetShown(false);

    endScreen->SetShown(true);
    EXPECT_EQ(FocusedName(), "Next");
    endScreen->SetShown(false);
    EXPECT_EQ(FocusedName(), "(none)");

    // Both open at once, the dialog on top: its OK first, then Next when it closes.
    dialog->SetShown(true);
    endScreen->SetShown(true);
    EXPECT_EQ(FocusedName(), "Ok");
    dialog->SetShown(false);
    EXPECT_EQ(FocusedName(), "Next");
    // Covered for a while after taking the focus (a countdown overlay), it takes it back.
    SceneObject* overlay = Panel("Overlay", nullptr, {0, 0}, {1280, 720});
    EXPECT_EQ(FocusedName(), "(none)");
    overlay->SetShown(false);
    EXPECT_EQ(FocusedName(), "Next");

    // A press anywhere drops the pending request: the mouse user's dialog leaves no focus behind.
    endScreen->SetShown(false);
    endScreen->SetShown(true);
    dialog->SetShown(true);
    UiSystem::PointerDown({640, 330});
    UiSystem::PointerUp({640, 330});
    dialog->SetShown(false);
    EXPECT_EQ(FocusedName(), "(none)");

    // A request whose screen closed before it could be met lapses.
    dialog->SetShown(true);
    endScreen->SetShown(false);
    endScreen->SetShown(true);
    endScreen->SetShown(false);
    dialog->SetShown(false);
    EXPECT_EQ(FocusedName(), "(none)");
    UiSystem::FocusNext();
    EXPECT_EQ(FocusedName(), "Pause");
}

// Escape goes back: it presses the cancel button of the screen on top, not one covered by it, and
// the game reads Escape only when no screen took it.
TEST_F(UiNavigationTest, EscapePressesTheCancelButtonOfTheScreenOnTop) {
    AddButton("Play", {100, 600});
    AddButton("MenuBack", {900, 600})->cancel = true;
    SceneObject* dialog = Panel("Dialog", nullptr, {0, 0}, {1280, 720});
    AddButton("DialogOk", {540, 300}, {200, 60}, dialog)->cancel = true;
    AddButton("DialogMore", {540, 400}, {200, 60}, dialog);

    Input::Attach(world);
    auto keys = std::make_shared<ScriptedInputSource>();
    Input::AddSource(keys);
    const auto escape = [&] {
        ScriptedInput held;
        held.keys = {KeyCode::Escape};
        keys->Hold(held, 1);
        world.Tick(1.0 / 60.0);
        const bool gameSawIt = Input::KeyPressed(KeyCode::Escape);
        world.Tick(1.0 / 60.0);  // released
        return gameSawIt;
    };

    EXPECT_FALSE(escape());
    EXPECT_EQ(clicked, std::vector<std::string>{"DialogOk"}) << "the back of the screen under the dialog was pressed";
    dialog->SetShown(false);
    EXPECT_FALSE(escape());
    EXPECT_EQ(clicked.back(), "MenuBack");
    buttons.at("MenuBack")->interactable = false;
    EXPECT_TRUE(escape()) << "with no way back the key is the game's";
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_FALSE(UiSystem::Back());
}

TEST_F(UiNavigationTest, ActivatingPressesTheFocusedWidgetAsAClickDoes) {
    // A designer binding: the button hides the briefing it sits on.
    SceneObject* briefing = Element("Briefing", nullptr, {0, 0}, {0, 0}, {1280, 720}, {0, 0});
    Button* ok = AddButton("Ok", {540, 100}, {200, 60}, briefing);
    EventBinding hide;
    hide.target = briefing;
    hide.type = "SceneObject";
    hide.handler = "SetShown";
    hide.resolvedArg.kind = ArgKind::Bool;
    hide.resolvedArg.b = false;
    ok->onPress.bindings.push_back(hide);

    SceneObject* toggleObject = Panel("Music", nullptr, {100, 600}, {60, 60});
    auto* toggle = toggleObject->AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle->onChange.AddListener([&](const HandlerArg& a) { heard.push_back(a.b); });

    SceneObject* fieldObject = Panel("Name", nullptr, {400, 600}, {300, 60});
    auto* field = fieldObject->AddComponent<InputField>();
    std::vector<std::string> ended;
    field->onEditEnded.AddListener([&](const HandlerArg& a) { ended.push_back(a.s); });

    EXPECT_FALSE(UiSystem::ActivateFocused()) << "nothing focused";
    ASSERT_TRUE(UiSystem::Focus(toggle));
    EXPECT_TRUE(UiSystem::ActivateFocused());
    EXPECT_FALSE(toggle->on);
    EXPECT_EQ(heard, std::vector<bool>{false});

    ASSERT_TRUE(UiSystem::Focus(field));
    EXPECT_TRUE(UiSystem::ActivateFocused());
    EXPECT_TRUE(UiSystem::IsEditingText());
    UiSystem::TextInput("Ace");
    EXPECT_EQ(field->text, "Ace");
    // Moving on leaves the field, ending its edit as pressing elsewhere does.
    UiSystem::MoveFocus(kDown);
    EXPECT_EQ(FocusedName(), "Ok");
    EXPECT_FALSE(UiSystem::IsEditingText());
    EXPECT_EQ(ended, std::vector<std::string>{"Ace"});

    EXPECT_TRUE(UiSystem::ActivateFocused());
    EXPECT_EQ(clicked, std::vector<std::string>{"Ok"});
    EXPECT_FALSE(briefing->IsActiveFlag()) << "the bound handler ran";
    EXPECT_EQ(UiSystem::GetFocused(), nullptr) << "the focus let go of the hidden button";
    EXPECT_FALSE(UiSystem::ActivateFocused());
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(UiNavigationTest, ArrowsAlongAFocusedSliderStepItsValue) {
    struct Case {
        const char* what;
        SliderDirection direction;
        bool wholeSteps;
        glm::vec2 move;
        float expected;  // from 50 in 0..100; 50 when the move goes to another widget
    };
    const Case cases[] = {
        {"right raises by a tenth of the range", SliderDirection::LeftToRight, false, kRight, 60.0f},
        {"left lowers", SliderDirection::LeftToRight, false, kLeft, 40.0f},
        {"whole numbers step by one", SliderDirection::LeftToRight, true, kRight, 51.0f},
        {"a right-to-left slider rises to the left", SliderDirection::RightToLeft, false, kLeft, 60.0f},
        {"a vertical slider rises upwards", SliderDirection::BottomToTop, false, kUp, 60.0f},
        {"across a vertical slider the focus moves", SliderDirection::BottomToTop, false, kRight, 50.0f},
        {"across a horizontal one too", SliderDirection::LeftToRight, false, kDown, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& child : std::vector(canvasObject->GetChildren())) world.DestroyImmediate(child.get());
        SceneObject* o = Panel("Volume", nullptr, {400, 400}, {200, 200});
        auto* slider = o->AddComponent<Slider>();
        slider->maxValue = 100.0f;
        slider->wholeSteps = c.wholeSteps;
        slider->direction = c.direction;
        slider->SetValue(50.0f);
        std::vector<float> heard;
        slider->onChange.AddListener([&](const HandlerArg& a) { heard.push_back(a.f); });
        Panel("Right", nullptr, {800, 400}, {100, 100})->AddComponent<Button>();
        Panel("Below", nullptr, {400, 100}, {100, 100})->AddComponent<Button>();

        ASSERT_TRUE(UiSystem::Focus(slider));
        EXPECT_FALSE(UiSystem::ActivateFocused()) << "a slider takes no click without a position";
        EXPECT_TRUE(UiSystem::MoveFocus(c.move));
        EXPECT_FLOAT_EQ(slider->GetValue(), c.expected);
        const bool stepped = c.expected != 50.0f;
        EXPECT_EQ(heard, stepped ? std::vector<float>{c.expected} : std::vector<float>{}) << "a step is a person's input";
        EXPECT_EQ(UiSystem::GetFocused() == slider, stepped);
    }
}

TEST_F(UiNavigationTest, TheFocusLetsGoForGoodAndFollowsThePointer) {
    Button* a = AddButton("A", {100, 400});
    Button* b = AddButton("B", {500, 400});
    SceneObject& ao = a->GetSceneObject();

    struct Case {
        const char* what;
        std::function<void()> lose;
        std::function<void()> restore;
    };
    const Case cases[] = {
        {"hidden", [&] { ao.SetShown(false); }, [&] { ao.SetShown(true); }},
        {"not interactable", [&] { a->interactable = false; }, [&] { a->interactable = true; }},
        {"its group not interactable", [&] { ao.AddComponent<UiGroup>()->interactable = false; },
         [&] { ao.GetComponent<UiGroup>()->interactable = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(UiSystem::Focus(a));
        c.lose();
        EXPECT_EQ(UiSystem::GetFocused(), nullptr);
        c.restore();
        EXPECT_EQ(UiSystem::GetFocused(), nullptr) << "dropped, not only hidden from view";
    }

    // The pointer leaves no keyboard focus behind: Space or Return later must not press again
    // what was clicked (a sound switch clicked in play would toggle on every jump).
    ASSERT_TRUE(UiSystem::Focus(a));
    UiSystem::PointerDown({550, 420});
    UiSystem::PointerUp({550, 420});
    EXPECT_EQ(clicked, std::vector<std::string>{"B"});
    EXPECT_EQ(UiSystem::GetFocused(), nullptr) << "a press on a button takes the focus with it";
    ASSERT_TRUE(UiSystem::Focus(a));
    UiSystem::PointerDown({1000, 100});
    EXPECT_EQ(UiSystem::GetFocused(), nullptr) << "a press on nothing clears it";

    ASSERT_TRUE(UiSystem::Focus(b));
    world.DestroyImmediate(&b->GetSceneObject());
    EXPECT_EQ(UiSystem::GetFocused(), nullptr);
    EXPECT_FALSE(UiSystem::ActivateFocused());
}

}  // namespace
}  // namespace cw::test
