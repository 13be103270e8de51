// The menu components of the story scenes, as the generated scene wires them: the look speed on
// the pause screen, the counting cash on the completion screen, the rating prompt, and the settings
// over the pause screen.
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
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
    // Above 40 there are at least two whole steps of 20 to count, so the final text cannot be
    // mistaken for a counter that stopped after its first step.
    ASSERT_GT(total, 40);
    c->LevelCompleted();
    auto* counter = At("Canvas/LevelCompletedScreen/Panel/CoinCount")->GetComponent<CoinCounter>();
    ASSERT_NE(counter, nullptr);
    Frames(1);
    EXPECT_EQ(counter->coinCount, total);
    // One frame for each step of 20, and five to spare. The display ends on the last whole step: a
    // total of 130 gives 6 steps in 11 frames and shows 120, while coinCount holds the full 130.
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

namespace cw::test {
namespace {

// The settings open from the pause screen, over it, and close back to it (Close or Escape, each
// page back to the settings first); the level stays paused throughout, and what changed there is
// in force in the level: the sound switch on the play screen, the look speed on the pause screen,
// the field of view at the rig's camera.
class PauseSettingsTest : public StoryScreensWiringTest {
protected:
    bool Click(const std::string& path) { return UiSystem::Click(*At(path)); }
    bool Shown(const std::string& path) { return At(path)->IsActiveInScene(); }
    std::string TextOf(const std::string& path) { return At(path)->GetComponent<Text>()->text; }
    void PressEscape() {
        input->Hold(ScriptedInput{.keys = {KeyCode::Escape}}, 1);
        Frames(2);
    }
    std::shared_ptr<ScriptedInputSource> input = [] {
        auto s = std::make_shared<ScriptedInputSource>();
        Input::AddSource(s);
        return s;
    }();
    ~PauseSettingsTest() override { Input::RemoveSource(input.get()); }
};

TEST_F(PauseSettingsTest, TheSettingsOpenOverThePauseScreenAndCloseBackToIt) {
    PlayerPrefsManager::SetAmbientSound(PlayerPrefsManager::kYes);
    GameStateManager* c = LoadStory(1, 1);
    ASSERT_NE(c, nullptr);
    c->OkButton();
    Frames(2);
    auto* rig = GetWorld().FindFirst<FirstPersonController>();
    ASSERT_NE(rig, nullptr);
    PressEscape();
    ASSERT_TRUE(Shown("Canvas/PauseScreen"));

    const std::string settings = "Canvas/SettingsPanel/Panel/";
    ASSERT_TRUE(Click("Canvas/PauseScreen/Panel/SettingsButton"));
    EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
    EXPECT_TRUE(Shown("Canvas/PauseScreen")) << "the pause screen waits under it";
    EXPECT_EQ(At(settings + "SoundToggle")->GetComponent<Toggle>()->on, true);
    EXPECT_EQ(At("Canvas/SettingsPanel/Panel/AimButton"), nullptr) << "the aim page is the menu's";

    ASSERT_TRUE(Click(settings + "SoundToggle"));  // sound off
    ASSERT_TRUE(At(settings + "SensitivitySlider")->GetComponent<Slider>()->SetValueFromInput(1.2f));
    ASSERT_TRUE(Click(settings + "DisplayButton"));
    ASSERT_TRUE(At("Canvas/DisplaySettingsPanel/Panel/FieldOfViewSlider")->GetComponent<Slider>()->SetValueFromInput(95.0f));
    PressEscape();  // the page, back to the settings
    EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
    PressEscape();  // the settings, back to the pause screen
    EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
    EXPECT_TRUE(Shown("Canvas/PauseScreen"));
    EXPECT_EQ(Time::GetTimeScale(), 0.0f) << "still paused: Escape did not reach the game";

    EXPECT_FALSE(c->ambientSound->on) << "the play screen's switch follows the settings";
    EXPECT_TRUE(Shown("Canvas/GameplayScreen/SoundToggle/SoundOff"));
    EXPECT_EQ(TextOf("Canvas/PauseScreen/Panel/SensitivityText"), "1.20");
    EXPECT_FLOAT_EQ(rig->m_MouseLook.XSensitivity, 1.2f);

    // Close does the same as Escape.
    ASSERT_TRUE(Click("Canvas/PauseScreen/Panel/SettingsButton"));
    ASSERT_TRUE(Click(settings + "CloseButton"));
    EXPECT_TRUE(Shown("Canvas/PauseScreen"));
    c->ResumeGame();
    Play(10.0);
    EXPECT_NEAR(rig->GetCamera()->fieldOfView, 95.0f, 0.1f);
}

}  // namespace
}  // namespace cw::test
