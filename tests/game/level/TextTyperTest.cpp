// The typewriter: start delays, letter timing and clicks, Stop and the restarting form, and the
// per-frame check that switches itself off a second after the text is complete.
#include "game/level/TextTyper.h"

#include "tests/game/level/LevelTestEngine.h"

namespace cw::test {
namespace {

class TextTyperTest : public LevelEngineTest {
protected:
    void SetUp() override {
        LevelEngineTest::SetUp();
        SceneObject* o = GetWorld().CreateObject("Typer");
        o->SetShown(false);
        text = o->AddComponent<Text>();
        auto* source = o->AddComponent<AudioSource>();
        typer = o->AddComponent<TextTyper>();
        typer->textt = text;
        typer->audioSource = source;
        typer->typingSound = ClipRef{"typing"};
        // Anything but the empty target, so the check does not switch the typer off at once.
        text->text = "old";
        o->SetShown(true);
        Frames(1);
    }
    // The display at `seconds` after the start of the test's clock.
    std::string At(double seconds) {
        Play(seconds - (Time::GameTime() - start));
        return text->text;
    }
    void StartClock() { start = Time::GameTime(); }

    Text* text = nullptr;
    TextTyper* typer = nullptr;
    double start = 0.0;
};

TEST_F(TextTyperTest, TypesOneLetterPerPauseAfterHalfASecondWithAClickEach) {
    StartClock();
    typer->StartTexting("abc");
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(At(0.45), "");
    EXPECT_EQ(At(0.55), "a");
    EXPECT_EQ(At(0.65), "a");
    EXPECT_EQ(At(0.75), "ab");
    EXPECT_EQ(At(0.95), "abc");
    EXPECT_EQ(Played("typing"), 3);

    // About a second after the text became complete the per-frame check switches off.
    At(1.8);
    EXPECT_TRUE(typer->IsEnabled());
    At(2.0);
    EXPECT_FALSE(typer->IsEnabled());

    // Switched off, the operations still work.
    StartClock();
    typer->StartTexting("de");
    EXPECT_EQ(At(0.75), "de");
    EXPECT_FALSE(typer->IsEnabled());
}

TEST_F(TextTyperTest, StopBeforeTheStartDelayDoesNotPreventTheTyping) {
    StartClock();
    typer->StartTexting("abc");
    At(0.3);
    typer->Stop();
    EXPECT_EQ(At(0.55), "a");
}

TEST_F(TextTyperTest, StopEndsATypingWhereItIs) {
    StartClock();
    typer->StartTexting("abcdef");
    At(0.75);
    typer->Stop();
    EXPECT_EQ(At(2.0), "ab");
}

TEST_F(TextTyperTest, TheDelayedFormRestartsWhileTheOneArgumentFormLetTheOldTypingRunOn) {
    StartClock();
    typer->StartTexting("abcdef");
    EXPECT_EQ(At(0.75), "ab");
    typer->StartTexting("xy", 0.1f);
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(At(0.8), "");
    EXPECT_EQ(At(0.9), "x");
    EXPECT_EQ(At(2.5), "xy");

    StartClock();
    typer->StartTexting("abcdef");
    EXPECT_EQ(At(0.75), "ab");
    typer->StartTexting("xy");
    // The running typing goes on appending its own letters to the cleared display.
    EXPECT_EQ(At(0.85), "");
    EXPECT_EQ(At(0.95), "c");
    EXPECT_EQ(typer->GetTargetText(), "xy");
}

TEST_F(TextTyperTest, AnEmptyTargetMatchesAtOnceAndSwitchesOffASecondLater) {
    typer->StartTexting("", 5.0f);
    Play(0.9);
    EXPECT_TRUE(typer->IsEnabled());
    Play(0.2);
    EXPECT_FALSE(typer->IsEnabled());
}

}  // namespace
}  // namespace cw::test
