// The menu components of the story scenes, as the generated scene wires them: the look speed on
// the pause screen, the counting cash on the completion screen and the rating prompt.
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/FirstPersonController.h"
#include "game/menus/CoinCounter.h"
#include "game/menus/PlayerUIManager.h"
#include "game/menus/SenstivitySettings.h"
#include "tests/game/level/LevelTestEngine.h"

namespace cw::test {
namespace {

class StoryScreensWiringTest : public LevelEngineTest {
protected:
    SceneObject* At(const std::string& path) { return GetWorld().Find(path); }
};

TEST_F(StoryScreensWiringTest, TheLookSpeedOnThePauseScreenReachesTheLiveRig) {
    PlayerPrefsManager::SetSensitivity(0.9f);
    PlayerPrefsManager::SetGameDifficulty(2);  // the rig starts inverted
    GameStateManager* c = LoadStory(1, 1);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->sensitivity);
    Slider* slider = dynamic_cast<SenstivitySettings&>(*c->sensitivity).slider.Get();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.9f);  // the controller's enabling loaded it

    c->OkButton();
    Frames(2);
    auto* rig = GetWorld().FindFirst<FirstPersonController>();
    ASSERT_NE(rig, nullptr);
    EXPECT_FLOAT_EQ(rig->m_MouseLook.XSensitivity, -0.9f);

    c->PauseGame();
    ASSERT_TRUE(slider->GetSceneObject().IsActiveInScene());
    ASSERT_TRUE(slider->SetValueFromInput(1.5f));
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetSensitivity(), 1.5f);
    EXPECT_FLOAT_EQ(rig->m_MouseLook.XSensitivity, 1.5f);  // as given, no longer inverted
    EXPECT_FLOAT_EQ(rig->m_MouseLook.YSensitivity, 1.5f);
}

TEST_F(StoryScreensWiringTest, TheCompletionScreenCountsUpToWhatTheRunPays) {
    GameStateManager* c = LoadStory(1, 1);
    ASSERT_NE(c, nullptr);
    c->OkButton();
    c->cashForCurrentLevel = 30;
    const int total = c->GetTotalCash();
    ASSERT_GT(total, 40);
    c->LevelCompleted();
    auto* counter = At("Canvas/LevelCompletedScreen/Panel/CoinCount")->GetComponent<CoinCounter>();
    ASSERT_NE(counter, nullptr);
    Frames(1);
    EXPECT_EQ(counter->coinCount, total);
    Frames(total / 20 + 5);
    EXPECT_EQ(counter->iterationText->text, std::to_string(total / 20 * 20));
    EXPECT_TRUE(PlayerUIManager::instance);
}

TEST_F(StoryScreensWiringTest, TheRatingPromptsButtonsMarkTheGameRated) {
    for (const char* button : {"RateButton", "LaterButton"}) {
        SCOPED_TRACE(button);
        PlayerPrefsManager::SetRateGame(0);
        ASSERT_NE(LoadStory(1, 1), nullptr);
        SceneObject* prompt = At("Canvas/GameRateScreen");
        prompt->SetShown(true);
        Frames(1);
        ASSERT_TRUE(UiSystem::Click(*At(std::string("Canvas/GameRateScreen/Panel/") + button)));
        EXPECT_EQ(PlayerPrefsManager::GetRateGame(), PlayerPrefsManager::kYes);
        EXPECT_FALSE(prompt->IsActiveInScene());
    }
}

}  // namespace
}  // namespace cw::test
