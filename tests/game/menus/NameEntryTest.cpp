// The name dialog worked as a person works it through the desktop's input (SDL events): typed on
// the keyboard and confirmed by Return, or typed without one on the on-screen keyboard, by the
// pad's D-pad, stick and buttons or by touch.
#include "engine/input/DesktopInputSource.h"
#include "engine/input/Input.h"
#include "engine/input/OnScreenKeyboard.h"
#include "engine/platform/Platform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "tests/game/menus/MenuTestEngine.h"

#include <SDL.h>

#include <cstring>

namespace cw::test {
namespace {

using P = PlayerPrefsManager;
const std::string kDialog = "Canvas/NameDialog";
const std::string kPanel = kDialog + "/Panel/";

SDL_Event Pad(Uint32 type, int button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = 5;
    e.cbutton.button = Uint8(button);
    return e;
}
SDL_Event Stick(int axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 5;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = Sint16(value * 32767.0f);
    return e;
}
SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}
SDL_Event Typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    return e;
}

class NameEntryTest : public MenuEngineTest {
protected:
    void SetUp() override {
        MenuEngineTest::SetUp();
        Input::AddSource(desktop);
        WriteBootProfile();
        P::SetIsPlayerNameSet(0);  // the menu asks for a name
        LoadMenus();
        ASSERT_TRUE(Shown(kDialog));
        Play(2.05);  // the prompt is typed; the field and OK come up
        ASSERT_TRUE(Shown(kPanel + "NameInput"));
    }
    void TearDown() override { Input::RemoveSource(desktop.get()); }

    // One frame's events, then the frame.
    void Feed(const std::vector<SDL_Event>& events) {
        for (const auto& e : events) desktop->HandleEvent(e);
        Frames(1);
    }
    void PressPad(int button) {
        Feed({Pad(SDL_CONTROLLERBUTTONDOWN, button)});
        Feed({Pad(SDL_CONTROLLERBUTTONUP, button)});
    }
    // A finger's tap at a drawing point (the source's window is the drawing, 1280x720).
    void Tap(glm::vec2 at) {
        const float x = at.x / 1280.0f;
        const float y = (720.0f - at.y) / 720.0f;
        for (const Uint32 type : {Uint32(SDL_FINGERDOWN), Uint32(SDL_FINGERUP)}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.fingerId = 1;
            e.tfinger.x = x;
            e.tfinger.y = y;
            e.tfinger.timestamp = 100;
            desktop->HandleEvent(e);
        }
        Frames(1);
    }
    void TapKey(const std::string& label) {
        for (const auto& key : OnScreenKeyboard::GetKeys())
            if (key.label == label) return Tap(key.rect.Center());
        std::string keys;
        for (const auto& key : OnScreenKeyboard::GetKeys()) keys += key.label + " ";
        ADD_FAILURE() << "the on-screen keyboard has no key " << label << " (it has " << keys << ")";
    }
    std::string FieldText() { return Find(kPanel + "NameInput").GetComponent<InputField>()->text; }

    std::shared_ptr<DesktopInputSource> desktop = std::make_shared<DesktopInputSource>();
};

TEST_F(NameEntryTest, ReturnSubmitsTheNameAsOkDoesAndAnEmptyOneIsStillRefused) {
    ASSERT_TRUE(Click(kPanel + "NameInput"));  // the mouse: no on-screen keyboard
    EXPECT_FALSE(OnScreenKeyboard::IsOpen());
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), Key(SDL_KEYUP, SDL_SCANCODE_RETURN)});
    EXPECT_TRUE(Shown(kPanel + "Required"));
    EXPECT_EQ(Platform::GetVibrationCount(), 1);
    EXPECT_EQ(P::GetIsPlayerNameSet(), 0);

    ASSERT_TRUE(Click(kPanel + "NameInput"));
    Feed({Typed("Ann")});
    EXPECT_TRUE(Shown(kDialog)) << "typing alone confirms nothing";
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), Key(SDL_KEYUP, SDL_SCANCODE_RETURN)});
    EXPECT_EQ(P::GetPlayerName(), "Ann");
    EXPECT_EQ(P::GetIsPlayerNameSet(), P::kYes);
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_EQ(TextOf("Canvas/TopBar/NameButton/NameText"), "Ann");
}

TEST_F(NameEntryTest, ThePadTypesANameOnTheOnScreenKeyboardAndItsDoneSubmitsIt) {
    desktop->AddPad(5, PadFamily::Shapes);
    // The D-pad finds the field, A begins the edit and brings the keyboard up on its first letter.
    PressPad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(UiSystem::GetFocused(), Find(kPanel + "NameInput").GetComponent<InputField>());
    PressPad(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(OnScreenKeyboard::IsOpen());
    EXPECT_EQ(OnScreenKeyboard::GetLitLabel(), "Q") << "an empty field starts with a capital";
    EXPECT_NE(OnScreenKeyboard::GetPadHint().find("\u2715 type"), std::string::npos) << OnScreenKeyboard::GetPadHint();

    PressPad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    for (int i = 0; i < 6; ++i) PressPad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(OnScreenKeyboard::GetLitLabel(), "J");
    PressPad(SDL_CONTROLLER_BUTTON_A);  // a capital first, as names start, then small letters
    // The stick steps once per push, however long it is held over.
    Feed({Stick(SDL_CONTROLLER_AXIS_LEFTY, -1.0f)});
    Feed({Stick(SDL_CONTROLLER_AXIS_LEFTY, -0.9f)});
    Feed({Stick(SDL_CONTROLLER_AXIS_LEFTY, 0.0f)});
    EXPECT_EQ(OnScreenKeyboard::GetLitLabel(), "u");
    Feed({Stick(SDL_CONTROLLER_AXIS_LEFTX, 1.0f)});
    Feed({Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.0f)});
    Feed({Stick(SDL_CONTROLLER_AXIS_LEFTX, 1.0f)});
    Feed({Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.0f)});
    EXPECT_EQ(OnScreenKeyboard::GetLitLabel(), "o");
    PressPad(SDL_CONTROLLER_BUTTON_A);
    PressPad(SDL_CONTROLLER_BUTTON_X);  // a space, then B takes it back
    EXPECT_EQ(FieldText(), "Jo ");
    PressPad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(FieldText(), "Jo");
    EXPECT_TRUE(Shown(kDialog)) << "B deleted a letter; it did not go back";

    PressPad(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(OnScreenKeyboard::IsOpen());
    EXPECT_EQ(P::GetPlayerName(), "Jo");
    EXPECT_EQ(P::GetIsPlayerNameSet(), P::kYes);
    EXPECT_FALSE(Shown(kDialog));
}

TEST_F(NameEntryTest, AFingerOpensTheKeyboardOnTheFieldTypesOnItsKeysAndClosesItBesideIt) {
    const glm::vec2 field = UiRect::ScreenRectOf(Find(kPanel + "NameInput")).Center();
    Tap(field);
    ASSERT_TRUE(OnScreenKeyboard::IsOpen());
    // The capital starts it; the Caps key then holds capitals until pressed again.
    for (const char* key : {"B", "o", "ABC", "B", "Delete", "abc", "b"}) TapKey(key);
    EXPECT_EQ(FieldText(), "Bob");
    // Above the keyboard and beside the field: the edit ends, and the keyboard goes with it.
    Tap({100.0f, 700.0f});
    EXPECT_FALSE(OnScreenKeyboard::IsOpen());
    EXPECT_EQ(P::GetIsPlayerNameSet(), 0) << "closing is no OK";

    Tap(field);
    ASSERT_TRUE(OnScreenKeyboard::IsOpen());
    TapKey("Done");
    EXPECT_EQ(P::GetPlayerName(), "Bob");
    EXPECT_FALSE(Shown(kDialog));
}

}  // namespace
}  // namespace cw::test
