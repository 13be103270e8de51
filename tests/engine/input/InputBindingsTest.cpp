// The action->key map: moving a key or pad button between actions, the keys the menus keep, the
// saved text read back (and what a damaged one still gives), and Input driving its buttons and
// axes from the bindings of its world.
#include "engine/input/InputBindings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

#include <gtest/gtest.h>

#include <memory>

namespace cw {
namespace {

using Keys = std::vector<KeyCode>;
using Pads = std::vector<PadButton>;

// Looks an action up by name and returns a reference into the bindings passed in, so those must
// outlive its use. A missing name fails the test but yields an empty static action, which lets the
// later checks run instead of following a null pointer.
const InputAction& Action(const InputBindings& b, const char* name) {
    const InputAction* a = b.Find(name);
    EXPECT_NE(a, nullptr) << name;
    static const InputAction none;
    return a ? *a : none;
}

TEST(InputBindingsTest, AKeyOrPadButtonMovesToTheActionItIsBoundToAndTheOtherLosesIt) {
    InputBindings b;
    std::vector<std::string> losers;
    // By default F belongs to Fire1 beside LeftControl, and Space to Jump. Binding F to Jump
    // replaces Jump's whole key list, so Fire1 keeps LeftControl alone and Space ends up driving
    // nothing.
    ASSERT_TRUE(b.BindKey("Jump", KeyCode::F, &losers));
    EXPECT_EQ(Action(b, "Jump").keys, Keys{KeyCode::F}) << "the new key replaces Space";
    EXPECT_EQ(Action(b, "Fire1").keys, Keys{KeyCode::LeftControl});
    EXPECT_EQ(losers, std::vector<std::string>{"Fire1"});
    EXPECT_EQ(b.ActionOfKey(KeyCode::F), "Jump");
    EXPECT_EQ(b.ActionOfKey(KeyCode::Space), std::nullopt);

    // Emptied so that the check below sees only the names reported by the next call.
    losers.clear();
    // Keys and pad buttons are separate halves of an action. Taking A leaves the W and UpArrow of
    // Vertical+ alone, and empties Jump's pad half because A was all it held.
    ASSERT_TRUE(b.BindPadButton("Vertical+", PadButton::A, &losers));
    EXPECT_EQ(Action(b, "Vertical+").padButtons, Pads{PadButton::A});
    EXPECT_EQ(Action(b, "Vertical+").keys, (Keys{KeyCode::W, KeyCode::UpArrow})) << "the keys stay";
    EXPECT_TRUE(Action(b, "Jump").padButtons.empty());
    EXPECT_EQ(losers, std::vector<std::string>{"Jump"});

    // Binding an action its own key again changes nobody else.
    losers.clear();
    ASSERT_TRUE(b.BindKey("Fire1", KeyCode::LeftControl, &losers));
    EXPECT_TRUE(losers.empty());
}

TEST(InputBindingsTest, TheMenusKeysAndUnknownActionsAreRefusedAndChangeNothing) {
    for (const KeyCode key : {KeyCode::Escape, KeyCode::Tab, KeyCode::Return, KeyCode::F11, KeyCode::Mouse0}) {
        // A fresh set of bindings for each key, so a change let through by one refusal can't be
        // blamed on another.
        InputBindings b;
        EXPECT_FALSE(b.BindKey("Fire1", key)) << KeyCodeName(key);
        EXPECT_EQ(b, InputBindings::Defaults()) << KeyCodeName(key);
    }
    for (const PadButton pad : {PadButton::B, PadButton::Back, PadButton::Start}) {
        InputBindings b;
        EXPECT_FALSE(b.BindPadButton("Jump", pad)) << PadButtonName(pad);
        EXPECT_EQ(b, InputBindings::Defaults());
    }
    InputBindings b;
    // Here the name is what gets refused: Fire2 is no action, while G is a key that other tests
    // bind freely.
    EXPECT_FALSE(b.BindKey("Fire2", KeyCode::G));
    EXPECT_EQ(b, InputBindings::Defaults());
}

TEST(InputBindingsTest, TheSavedTextHoldsOnlyWhatDiffersAndReadsBackTheSame) {
    EXPECT_EQ(InputBindings::Defaults().ToText(), "");
    EXPECT_EQ(InputBindings::FromText(""), InputBindings::Defaults());

    InputBindings b;
    b.BindKey("Jump", KeyCode::F);          // Fire1 loses F
    b.BindPadButton("Run", PadButton::X);
    b.BindKey("Pause", KeyCode::P);
    const std::string text = b.ToText();
    // An entry is name=keys|pad buttons, and an action that differs is written whole. Fire1 only
    // lost F, yet its entry carries RightTrigger too, and Jump's carries the A that never moved.
    // Actions still at their defaults, such as Zoom, are left out, and the entries do not follow
    // the order of the calls above.
    EXPECT_EQ(text, "Fire1=LeftControl|RightTrigger;Jump=F|A;Run=LeftShift|X;Pause=P|Start");
    std::vector<std::string> problems;
    EXPECT_EQ(InputBindings::FromText(text, &problems), b);
    EXPECT_TRUE(problems.empty());

    // Pause keeps Escape where a saved entry names it with a pad button of its own.
    InputBindings pausePad;
    pausePad.BindPadButton("Pause", PadButton::Y);
    EXPECT_EQ(InputBindings::FromText(pausePad.ToText()), pausePad);
}

TEST(InputBindingsTest, ADamagedSavedTextKeepsWhatCanBeReadAndSaysWhatCannot) {
    std::vector<std::string> problems;
    // Each entry, and each key inside it, stands or falls by itself: Q survives between the
    // refused Tab and Blah. The earlier claim wins, so Run can't take the F that Jump already has,
    // and the second Jump entry does not turn F into G.
    const InputBindings b =
        InputBindings::FromText("Jump=F|;Nope=X|;Zoom=Q,Tab,Blah|LeftTrigger;garbage;Run=F|;Jump=G|", &problems);
    EXPECT_EQ(Action(b, "Jump").keys, Keys{KeyCode::F});
    EXPECT_EQ(Action(b, "Fire1").keys, Keys{KeyCode::LeftControl}) << "a saved key leaves its default holder";
    EXPECT_EQ(Action(b, "Zoom").keys, Keys{KeyCode::Q});
    EXPECT_EQ(Action(b, "Zoom").padButtons, Pads{PadButton::LeftTrigger});
    EXPECT_TRUE(Action(b, "Run").keys.empty()) << "F was saved for Jump first";
    // An action the text never names keeps its defaults, even when other entries are damaged.
    EXPECT_EQ(Action(b, "Vertical+"), Action(InputBindings::Defaults(), "Vertical+"));
    // Nope, Tab, Blah, garbage, Run's F, the second Jump.
    EXPECT_EQ(problems.size(), 6u);
}

// --- Input reading the bindings ------------------------------------------------------------------

class BoundInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::AddSource(script);
        Input::Attach(world);
        Log::TakeLines();
    }
    // Scripts one frame of input and runs one tick of a sixtieth of a second, so the checks after
    // a call read the state of that frame. Controls missing from the next call count as let go.
    void Press(ScriptedInput what) {
        script->Hold(std::move(what), 1);
        world.Tick(1.0 / 60.0);
    }

    World world;
    // Shared with Input, which reads it, while the fixture keeps its own handle to script further
    // frames.
    std::shared_ptr<ScriptedInputSource> script = std::make_shared<ScriptedInputSource>();
};

TEST_F(BoundInputTest, AReboundKeyDrivesItsButtonOrAxisAndTheOldKeyNoLonger) {
    Press({.keys = {KeyCode::F}});
    EXPECT_TRUE(Input::Pressed("Fire1")) << "F fires by default";
    Press({.keys = {KeyCode::LeftShift}});
    EXPECT_TRUE(Input::Held("Run"));

    // This is a copy: the edits below drive nothing until SetBindings hands them back.
    InputBindings b = Input::GetBindings();
    b.BindKey("Fire1", KeyCode::G);
    b.BindKey("Vertical+", KeyCode::I);
    Input::SetBindings(b);

    Press({.keys = {KeyCode::F, KeyCode::W}});
    EXPECT_FALSE(Input::Pressed("Fire1"));
    EXPECT_EQ(Input::Axis("Vertical"), 0.0f);
    EXPECT_TRUE(Input::KeyPressed(KeyCode::F)) << "the key itself still reads";
    Press({.keys = {KeyCode::G, KeyCode::I}});
    EXPECT_TRUE(Input::Pressed("Fire1"));
    EXPECT_EQ(Input::Axis("Vertical"), 1.0f);
    // The left mouse button is no part of the key list that BindKey replaces, so Fire1 keeps it
    // after moving to G.
    Press({.keys = {KeyCode::Mouse0}});
    EXPECT_TRUE(Input::Pressed("Fire1")) << "the mouse still fires";
}

TEST_F(BoundInputTest, PadButtonsDriveTheirActionsAndCanBeRebound) {
    Press({.padButtons = {PadButton::RightTrigger, PadButton::A}});
    EXPECT_TRUE(Input::Pressed("Fire1"));
    EXPECT_TRUE(Input::Pressed("Jump"));
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_EQ(Input::GetPadButtonsDown().size(), 2u);

    InputBindings b = Input::GetBindings();
    b.BindPadButton("Fire1", PadButton::RightShoulder);
    // Horizontal- is the negative end of the Horizontal axis, so holding X alone must read as -1.
    b.BindPadButton("Horizontal-", PadButton::X);
    Input::SetBindings(b);
    Press({.padButtons = {PadButton::RightTrigger}});
    // Asks Held, not Pressed: the trigger was already down in the frame before, so a missing fresh
    // press would prove nothing about the binding.
    EXPECT_FALSE(Input::Held("Fire1"));
    Press({.padButtons = {PadButton::RightShoulder, PadButton::X}});
    EXPECT_TRUE(Input::Pressed("Fire1"));
    EXPECT_EQ(Input::Axis("Horizontal"), -1.0f);
}

TEST_F(BoundInputTest, AFreshWorldStartsWithTheDefaults) {
    InputBindings b;
    b.BindKey("Jump", KeyCode::J);
    Input::SetBindings(b);
    {
        // Bindings belong to a world. The inner one starts from the defaults while it is current,
        // and when the block ends the fixture's world is current again with its Jump on J.
        World other;  // current while it lives
        EXPECT_EQ(Input::GetBindings(), InputBindings::Defaults());
    }
    EXPECT_EQ(Input::GetBindings(), b);
}

}  // namespace
}  // namespace cw
