#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/game/level/LevelTestEngine.h"

namespace cw::test {
namespace {

// Escape pauses play and resumes it from the pause screen; the briefing and the end screens
// ignore it.
class EscapeKeyTest : public LevelEngineTest {
protected:
    void PressEscape() {
        source->Hold(ScriptedInput{.keys = {KeyCode::Escape}}, 1);
        Frames(2);
    }
    std::shared_ptr<ScriptedInputSource> source = [] {
        auto s = std::make_shared<ScriptedInputSource>();
        Input::AddSource(s);
        return s;
    }();
    ~EscapeKeyTest() override { Input::RemoveSource(source.get()); }
};

TEST_F(EscapeKeyTest, PausesPlayResumesItAndIsIgnoredElsewhere) {
    GameStateManager* gsm = LoadStory(1, 4);  // a timed level
    ASSERT_NE(gsm, nullptr);
    PressEscape();  // briefing
    EXPECT_FALSE(gsm->gamePauseScreen->IsActiveFlag());
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);

    gsm->OkButton();
    Frames(2);
    PressEscape();
    EXPECT_TRUE(gsm->gamePauseScreen->IsActiveFlag());
    EXPECT_EQ(Time::GetTimeScale(), 0.0f);
    EXPECT_FALSE(GameStateManager::isGameRunning);
    PressEscape();
    EXPECT_FALSE(gsm->gamePauseScreen->IsActiveFlag());
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_TRUE(GameStateManager::isGameRunning);

    Play(61.0);  // the countdown runs out: "Time Over."
    ASSERT_TRUE(gsm->levelFailScreen->IsActiveFlag());
    PressEscape();
    EXPECT_FALSE(gsm->gamePauseScreen->IsActiveFlag());
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
}

}  // namespace
}  // namespace cw::test
