// The settings' aim page in the menu scene: opened from the settings and left by Close or Escape,
// its switches stored at once, an action rebound by the next key or pad button (the action that
// had it losing it), the menus' keys refused, Escape cancelling the wait, and the defaults.
#include "game/menus/AimSettingsPanel.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Slider.h"
#include "game/profile/AimSettings.h"
#include "tests/game/menus/MenuTestEngine.h"

namespace cw::test {
namespace {

const std::string kPage = "Canvas/AimSettingsPanel";
const std::string kRows = kPage + "/Panel/";

class AimPageTest : public MenuEngineTest {
protected:
    // The source joins Input only after the base fixture's own set-up. The profile is written
    // before the menus load, so the scene starts from it. An ASSERT that fails here ends SetUp and
    // gtest skips the test body, so each test can rely on the aim page having been opened.
    void SetUp() override {
        MenuEngineTest::SetUp();
        Input::AddSource(input);
        WriteBootProfile();
        LoadMenus();
        ASSERT_TRUE(Click("Canvas/MainMenu/SettingsButton"));
        ASSERT_TRUE(Click("Canvas/SettingsPanel/Panel/AimButton"));
        Frames(1);
    }
    void TearDown() override { Input::RemoveSource(input.get()); }

    // Scripts the key with a hold count of 1 and then runs two frames, one more than the count, so
    // the page has time to react before the caller checks it. PressPad works the same way.
    void PressKey(KeyCode key) {
        input->Hold(ScriptedInput{.keys = {key}}, 1);
        Frames(2);
    }
    void PressPad(PadButton button) {
        input->Hold(ScriptedInput{.padButtons = {button}}, 1);
        Frames(2);
    }
    std::string Label(const std::string& widget) { return TextOf(kRows + widget + "/Label"); }

    // Shared with Input: the fixture keeps its own pointer so that tests can go on scripting input
    // after AddSource, and TearDown names the same object when it removes it.
    std::shared_ptr<ScriptedInputSource> input = std::make_shared<ScriptedInputSource>();
};

TEST_F(AimPageTest, OpensFromTheSettingsShowingTheDefaultsAndEscapeGoesBackToThem) {
    ASSERT_TRUE(Shown(kPage));
    EXPECT_EQ(Label("FireKey"), "L Ctrl, F");
    EXPECT_EQ(Label("FirePad"), "RT");
    EXPECT_EQ(Label("ForwardKey"), "W, Up");
    EXPECT_EQ(Label("PauseKey"), "Esc");
    EXPECT_EQ(Label("PausePad"), "Menu") << "the lettered marks until a pad is seen";
    EXPECT_EQ(Label("RunPad"), "none");
    EXPECT_EQ(Label("ZoomHoldToggle"), "Toggle");
    EXPECT_EQ(Label("InvertXToggle"), "OFF");
    EXPECT_EQ(Label("LookByDraggingToggle"), "OFF") << "the desktop holds the pointer by default";
    EXPECT_EQ(TextOf(kRows + "ScopedText"), "x1.0");

    // One Escape may close only one layer. Checking the settings panel as well as the aim page
    // catches a key press that is handled twice in a row.
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(Shown(kPage));
    EXPECT_TRUE(Shown("Canvas/SettingsPanel")) << "Escape went past the aim page";
    ASSERT_TRUE(Click("Canvas/SettingsPanel/Panel/AimButton"));
    ASSERT_TRUE(Click(kRows + "CloseButton"));
    EXPECT_FALSE(Shown(kPage));
    EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
}

TEST_F(AimPageTest, ThePadColumnShowsTheMarksOfThePadPluggedInAndFollowsTheNextOne) {
    // Plugs a pad in without pressing anything: that alone must change the marks, from RT to R2
    // and from Menu to Options.
    input->Hold(ScriptedInput{.padFamily = PadFamily::Shapes, .plugPad = true}, 1);
    Frames(2);
    EXPECT_EQ(Label("FirePad"), "R2");
    EXPECT_EQ(Label("PausePad"), "Options");
    EXPECT_EQ(Label("JumpPad"), "\u2715");
    // A second pad, used: its marks win.
    input->Hold(ScriptedInput{.padButtons = {PadButton::X}, .padFamily = PadFamily::LetteredRightA, .plugPad = true}, 1);
    Frames(2);
    EXPECT_EQ(Label("FirePad"), "ZR");
    EXPECT_EQ(Label("PausePad"), "+");
}

// Each check comes straight after the clicks with no frame run in between, so storing and
// relabelling must happen inside the change handlers and not in a later update.
TEST_F(AimPageTest, TheSwitchesAndTheSliderAreStoredTheMomentTheyChange) {
    ASSERT_TRUE(Click(kRows + "InvertXToggle"));
    ASSERT_TRUE(Click(kRows + "ZoomHoldToggle"));
    ASSERT_TRUE(Click(kRows + "LookByDraggingToggle"));
    // One value is followed to two places: 0.5 must come back as the stored sensitivity and as the
    // text "x0.5".
    Find(kRows + "ScopedSlider").GetComponent<Slider>()->SetValueFromInput(0.5f);
    EXPECT_TRUE(AimSettings::GetInvertLookX());
    // The Y switch was not touched. This fails if the two invert switches share a stored entry.
    EXPECT_FALSE(AimSettings::GetInvertLookY());
    EXPECT_TRUE(AimSettings::GetZoomHold());
    EXPECT_FLOAT_EQ(AimSettings::GetScopedSensitivity(), 0.5f);
    EXPECT_EQ(Label("InvertXToggle"), "ON");
    EXPECT_EQ(Label("ZoomHoldToggle"), "Hold");
    EXPECT_TRUE(AimSettings::GetLookByDragging());
    // The stored setting and the one Input works with are separate values, so both are checked.
    // Writing the profile alone would leave the old behaviour running.
    EXPECT_TRUE(Input::GetLookByDragging()) << "not in use at once";
    EXPECT_EQ(Label("LookByDraggingToggle"), "ON");
    EXPECT_EQ(TextOf(kRows + "ScopedText"), "x0.5");
}

TEST_F(AimPageTest, TheNextKeyRebindsTheChosenActionAndTheActionThatHadItLosesIt) {
    ASSERT_TRUE(Click(kRows + "JumpKey"));
    Frames(1);
    ASSERT_TRUE(Shown(kPage + "/Capture"));
    EXPECT_EQ(TextOf(kPage + "/Capture/Box/Prompt"), "Press a key for Jump");

    // F starts as the second of Fire's two keys, "L Ctrl, F". Giving it to Jump must take away
    // just that one, which leaves "L Ctrl", and must replace Jump's former key.
    PressKey(KeyCode::F);
    EXPECT_FALSE(Shown(kPage + "/Capture"));
    EXPECT_EQ(Label("JumpKey"), "F");
    EXPECT_EQ(Label("FireKey"), "L Ctrl");
    EXPECT_EQ(TextOf(kRows + "Message"), "Jump is now F. Fire no longer has it.");
    // Just the two changed actions are written, each with its keys before the bar and its pad
    // button after it. Fire keeps RightTrigger and Jump keeps A, because a key capture leaves the
    // pad side alone. A change to this format would affect profiles already stored.
    EXPECT_EQ(ProfileStore::GetString(AimSettings::InputBindingsPref), "Fire1=LeftControl|RightTrigger;Jump=F|A");
    EXPECT_EQ(Input::GetBindings().ActionOfKey(KeyCode::F), "Jump") << "not in use at once";

    // The pad column has a capture of its own: here a pad button ends the wait, while the key
    // capture in the next test ignores one.
    ASSERT_TRUE(Click(kRows + "FirePad"));
    PressPad(PadButton::Y);
    EXPECT_EQ(Label("FirePad"), "Y");
    EXPECT_EQ(Input::GetBindings().ActionOfPadButton(PadButton::Y), "Fire1");
}

TEST_F(AimPageTest, TheMenusKeysAreRefusedAndEscapeCancelsTheWaitWithoutLeavingThePage) {
    ASSERT_TRUE(Click(kRows + "FireKey"));
    // A refused key must leave the capture open and change the prompt to say why, so the player
    // can try again without clicking the row a second time.
    PressKey(KeyCode::Tab);
    ASSERT_TRUE(Shown(kPage + "/Capture")) << "Tab was taken as a binding";
    EXPECT_EQ(TextOf(kPage + "/Capture/Box/Prompt"), "Tab works the menus. Press another key for Fire");
    PressPad(PadButton::A);  // the pad's buttons are not waited for here
    ASSERT_TRUE(Shown(kPage + "/Capture"));

    // Escape has two meanings on this page. While a capture is open it ends the wait, and without
    // one it closes the page, so the capture has to use up the press before the page sees it.
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(Shown(kPage + "/Capture"));
    EXPECT_TRUE(Shown(kPage)) << "Escape left the page too";
    EXPECT_EQ(TextOf(kRows + "Message"), "Fire is unchanged.");
    EXPECT_EQ(Input::GetBindings(), InputBindings::Defaults());
    // Cancelling must write nothing at all, not even the unchanged bindings, so the profile still
    // has no entry.
    EXPECT_FALSE(ProfileStore::HasKey(AimSettings::InputBindingsPref));
}

TEST_F(AimPageTest, DefaultsPutEverySettingAndKeyBack) {
    // Changes one switch and one binding, so that the reset is tried on both kinds of setting.
    ASSERT_TRUE(Click(kRows + "InvertYToggle"));
    ASSERT_TRUE(Click(kRows + "PauseKey"));
    PressKey(KeyCode::P);
    ASSERT_EQ(Label("PauseKey"), "P");
    EXPECT_EQ(Label("PausePad"), "Menu") << "the pad keeps its own";

    ASSERT_TRUE(Click(kRows + "DefaultsButton"));
    EXPECT_EQ(Label("PauseKey"), "Esc");
    EXPECT_EQ(Label("InvertYToggle"), "OFF");
    EXPECT_EQ(Input::GetBindings(), InputBindings::Defaults());
    // Going back to the defaults removes the entries instead of storing the default values, which
    // leaves the profile as if these settings had never been changed.
    for (const std::string* key : {&AimSettings::InvertLookYPref, &AimSettings::InputBindingsPref})
        EXPECT_FALSE(ProfileStore::HasKey(*key)) << *key;
}

}  // namespace
}  // namespace cw::test
