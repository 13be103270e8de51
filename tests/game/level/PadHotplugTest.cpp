// Pads coming and going while a level runs: one unplugged in play opens the pause screen, one
// plugged in is simply used, and the play screen's controls line follows the device in hand.
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Text.h"
#include "tests/game/level/LevelTestEngine.h"

namespace cw::test {
namespace {

// Feeds pad and key events through a scripted source and reads the pause state and the controls
// line after each one. The source is registered once the base fixture has built the engine, and
// removed before that engine is destroyed.
class PadHotplugTest : public LevelEngineTest {
protected:
    void Step(ScriptedInput input) {
        source->Hold(std::move(input), 1);
        // The input is held for one frame and the second runs without it, so each step is a
        // separate press. Frames are counted, not game time, because Step must also work while
        // paused.
        Frames(2);
    }
    std::string Controls() { return GetWorld().Find("Canvas/GameplayScreen/ControlsPrompt")->GetComponent<Text>()->text; }
    bool Paused(GameStateManager* gsm) { return gsm->gamePauseScreen->IsActiveFlag() && Time::GetTimeScale() == 0.0f; }

    std::shared_ptr<ScriptedInputSource> source = [] {
        auto s = std::make_shared<ScriptedInputSource>();
        Input::AddSource(s);
        return s;
    }();
    ~PadHotplugTest() override { Input::RemoveSource(source.get()); }
};

TEST_F(PadHotplugTest, APadUnpluggedInPlayPausesOnePluggedInIsUsedAndTheControlsLineFollows) {
    GameStateManager* gsm = LoadStory(1, 4);
    ASSERT_NE(gsm, nullptr);
    // A pad comes and goes before the level is confirmed, when losing it must not open the pause
    // screen.
    Step({.padFamily = PadFamily::Shapes, .plugPad = true});
    Step({.unplugPad = true});
    EXPECT_FALSE(gsm->gamePauseScreen->IsActiveFlag()) << "the briefing is no play";

    gsm->OkButton();
    Frames(2);
    EXPECT_EQ(Controls(), "Click fire    Right click zoom    Esc pause");
    Step({.padFamily = PadFamily::Shapes, .plugPad = true});
    EXPECT_FALSE(Paused(gsm)) << "a pad plugged in is picked up, not a reason to stop";
    EXPECT_EQ(Controls(), "Click fire    Right click zoom    Esc pause") << "the keys stay until the pad is used";
    // Plugging in alone leaves the keyboard text; this first press switches it to the pad's names.
    Step({.padButtons = {PadButton::X}});
    EXPECT_EQ(Controls(), "R2 fire    L2 zoom    Options pause");

    Step({.unplugPad = true});
    EXPECT_TRUE(Paused(gsm));
    EXPECT_FALSE(GameStateManager::isGameRunning);
    Step({.keys = {KeyCode::Escape}});
    EXPECT_FALSE(Paused(gsm)) << "play resumes as after any pause";
    EXPECT_EQ(Controls(), "Click fire    Right click zoom    Esc pause") << "the last pad is gone";
}

}  // namespace
}  // namespace cw::test
