// The running phase in a story scene: the countdown (first frame, minute refill, alarm, time
// out), pause and resume, the advert countdown before the interstitial, and the in-level
// switches.
#include "engine/ui/UiSystem.h"
#include "game/level/TextTyper.h"

#include "tests/game/level/LevelTestEngine.h"

namespace cw::test {
namespace {

// Sets up a timed level whose limit each test picks itself, then plays it with small scripted
// frames and compares the clock text, the sounds started and the screens shown. The text drops the
// fraction of a second, so one 0.01 s frame already turns 15 into "00:14". Expected texts are
// therefore worked out from the time left, rounded down.
class LevelTimerTest : public LevelEngineTest {
protected:
    // Story one level 4 is timed; its limit is replaced by `minutes`:`seconds` before confirming.
    GameStateManager* StartTimed(float minutes, float seconds) {
        GameStateManager* c = LoadStory(1, 4);
        // A fatal ASSERT needs a function returning void, so a failed load is handed back as null
        // and each test asserts on the result.
        if (!c) return nullptr;
        EXPECT_TRUE(c->useTimeLimit);
        c->minutes = minutes;
        c->seconds = seconds;
        // Confirming the briefing starts the run, so the new limit has to be in place before this
        // call.
        c->OkButton();
        return c;
    }
    // An unset reference counts as not shown, so a negative check also passes when the object is
    // missing. Hidden parents count too, since the in-scene state is read.
    static bool Shown(const Ref<SceneObject>& o) { return o && o->IsActiveInScene(); }
};

TEST_F(LevelTimerTest, FifteenSecondsShowAlarmOnceAndTimeOver) {
    GameStateManager* c = StartTimed(0, 15);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(Shown(c->timeBar));
    Frames(1);
    EXPECT_EQ(c->timeText->text, "00:14");
    // 14.99 s less 4.5 s leaves 10.49, still above ten, so no alarm yet. The next 0.6 s leaves
    // 9.89, and the alarm has sounded by then.
    Play(4.5);
    EXPECT_EQ(c->timeText->text, "00:10");
    EXPECT_EQ(Played("alarm"), 0);
    Play(0.6);
    EXPECT_EQ(Played("alarm"), 1);
    EXPECT_EQ(c->timeText->text, "00:09");
    EXPECT_FALSE(Shown(c->levelFailScreen));

    // 9.89 s are left, so ten seconds run past zero by about 0.11 s. The text must stop at "00:00"
    // and not go negative.
    Play(10.0);
    EXPECT_EQ(Played("alarm"), 1) << "the alarm sounds once per run";
    EXPECT_EQ(Played("lose"), 1);
    EXPECT_TRUE(Shown(c->levelFailScreen));
    EXPECT_TRUE(c->timesUpText->GetSceneObject().IsActiveInScene());
    EXPECT_EQ(c->timesUpText->text, "Time Over.");
    EXPECT_EQ(c->timeText->text, "00:00");
    EXPECT_FALSE(c->timeCheck);
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_TRUE(GameStateManager::isGameRunning) << "the time-out leaves the published state alone";
    // Time still runs after the time-out, so these two seconds do pass. They show that the lose
    // sound isn't started again on later frames.
    Play(2.0);
    EXPECT_EQ(Played("lose"), 1);
}

// A limit beyond the int range has no int to convert to; the display shows the number itself.
TEST_F(LevelTimerTest, ALimitBeyondTheIntRangeShowsItsWholeSeconds) {
    // Neighbouring floats near 3e9 are 256 apart, so taking 0.01 off rounds back to the same
    // value. That is why the text shows no second lost, unlike the 15 s case.
    GameStateManager* c = StartTimed(0, 3e9f);
    ASSERT_NE(c, nullptr);
    Frames(1);
    EXPECT_EQ(c->timeText->text, "00:3000000000");
}

// The refill uses up a whole frame: 1:00 becomes 0:59 with the old text still showing, and only
// the second frame counts down to 58.99 and writes "00:58".
TEST_F(LevelTimerTest, AFullMinuteIsRefilledWith59SecondsOnTheFirstFrameWithoutADisplayUpdate) {
    GameStateManager* c = StartTimed(1, 0);
    ASSERT_NE(c, nullptr);
    const std::string before = c->timeText->text;
    Frames(1);
    EXPECT_FLOAT_EQ(c->minutes, 0.0f);
    EXPECT_FLOAT_EQ(c->seconds, 59.0f);
    EXPECT_EQ(c->timeText->text, before);
    Frames(1);
    EXPECT_EQ(c->timeText->text, "00:58");
    // From 58.99 s this leaves about 0.49, so the level is still on; one more second takes it past
    // zero. The coarser 0.05 s step only cuts the number of frames.
    Play(58.5, 0.05);
    EXPECT_FALSE(Shown(c->levelFailScreen));
    Play(1.0, 0.05);
    EXPECT_TRUE(Shown(c->levelFailScreen));
}

TEST_F(LevelTimerTest, MinutesLeftShowWithTwoDigits) {
    GameStateManager* c = StartTimed(2, 30);
    ASSERT_NE(c, nullptr);
    Frames(1);
    EXPECT_EQ(c->timeText->text, "02:29");
    Play(25.0);
    EXPECT_EQ(c->timeText->text, "02:04");
}

// With nothing left at the start, the alarm threshold and the end are both met in one frame, and
// neither sound may suppress the other.
TEST_F(LevelTimerTest, AZeroLimitTimesOutInTheFirstFrameWithAlarmAndLoseTogether) {
    GameStateManager* c = StartTimed(0, 0);
    ASSERT_NE(c, nullptr);
    Frames(1);
    EXPECT_EQ(Played("alarm"), 1);
    EXPECT_EQ(Played("lose"), 1);
    EXPECT_TRUE(Shown(c->levelFailScreen));
    EXPECT_EQ(c->timeText->text, "00:00");
}

TEST_F(LevelTimerTest, PauseFreezesTheCountdownAndResumeCarriesOn) {
    GameStateManager* c = StartTimed(0, 40);
    ASSERT_NE(c, nullptr);
    Play(19.5);
    EXPECT_EQ(c->timeText->text, "00:20");
    ASSERT_TRUE(UiSystem::Click(*GetWorld().Find("Canvas/GameplayScreen/PauseButton")));
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
    EXPECT_TRUE(Shown(c->gamePauseScreen));
    EXPECT_FALSE(GameStateManager::isGameRunning);
    // Game time stands still at scale zero, so Play would loop forever here; PlayReal waits on the
    // real clock instead.
    PlayReal(5.0);
    EXPECT_EQ(c->timeText->text, "00:20");
    EXPECT_FALSE(Shown(c->viewAdMenu)) << "no ad manager, no advert countdown";

    ASSERT_TRUE(UiSystem::Click(*GetWorld().Find("Canvas/PauseScreen/Panel/ResumeButton")));
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_FALSE(Shown(c->gamePauseScreen));
    EXPECT_TRUE(GameStateManager::isGameRunning);
    EXPECT_TRUE(c->timeCheck);
    // 40 less 19.5 left 20.5 s, and this frame makes it 20.49. Had the five paused seconds
    // counted, the text would be near "00:15".
    Frames(1);
    EXPECT_EQ(c->timeText->text, "00:20");
    Play(1.0);
    EXPECT_EQ(c->timeText->text, "00:19");
}

// The ad manager comes from the boot scene; here a bare one stands in (never started, so it
// holds no adverts and only logs what it is asked).
class AdvertCountdown : public LevelTimerTest, public ::testing::WithParamInterface<bool> {
protected:
    // The instance is static and outlives the fixture, so it is cleared while the engine still
    // exists. Tests that expect no ad manager rely on this.
    void TearDown() override { AdsManager::instance.Reset(); }
};

TEST_P(AdvertCountdown, CountsDownOnRealTimeThenAsksForTheInterstitialWhenReady) {
    const bool ready = GetParam();
    GameStateManager* c = StartTimed(0, 50);
    ASSERT_NE(c, nullptr);
    SceneObject* holder = GetWorld().CreateObject("Ads");
    // The object is hidden before it gets the component, so the manager is never active in the
    // scene.
    holder->SetShown(false);
    auto* ads = holder->AddComponent<AdsManager>();
    ads->isAdapterReady = ready;
    AdsManager::instance = ads;

    c->PauseGame();
    EXPECT_TRUE(Shown(c->viewAdMenu));
    EXPECT_EQ(c->countdownText->text, "Viewing Advertisement.... 3");
    // The checks fall at 0.25, 0.75, 1.25 and 1.75 s, between the changes of number, so a frame
    // more or less doesn't matter.
    PlayReal(0.25);
    EXPECT_EQ(c->countdownText->text, "Viewing Advertisement.... 3");
    PlayReal(0.5);
    EXPECT_EQ(c->countdownText->text, "Viewing Advertisement.... 2");
    PlayReal(0.5);
    EXPECT_EQ(c->countdownText->text, "Viewing Advertisement.... 1");
    EXPECT_FALSE(Logged("Interstitial ad is not ready yet"));
    PlayReal(0.5);
    EXPECT_EQ(c->countdownText->text, "Viewing Advertisement.... 0");
    EXPECT_FALSE(Shown(c->viewAdMenu));
    // The bare manager has no advert to show, so its "not ready" log line is the trace that the
    // request reached it. It must appear exactly when the adapter is ready.
    EXPECT_EQ(Logged("Interstitial ad is not ready yet"), ready) << "the interstitial is asked for only when ready";
    EXPECT_TRUE(Shown(c->gamePauseScreen));
}

INSTANTIATE_TEST_SUITE_P(Ready, AdvertCountdown, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "AdapterReady" : "AdapterNotReady");
});

TEST_F(LevelTimerTest, TurningTheSwitchesOffStoresZeroShowsTheOffPictureAndSilencesTheSource) {
    // Stored before the scene loads, so that the level starts with both switches on; 3 is the
    // value for on and 0 for off.
    PlayerPrefsManager::SetAmbientSound(3);
    PlayerPrefsManager::SetAmbientMusic(3);
    GameStateManager* c = StartTimed(0, 50);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->ambientSound->on);
    ASSERT_TRUE(c->buttonAudioSource->GetSceneObject().IsActiveFlag());

    ASSERT_TRUE(UiSystem::Click(*GetWorld().Find("Canvas/GameplayScreen/SoundToggle")));
    EXPECT_EQ(PlayerPrefsManager::GetAmbientSound(), 0);
    EXPECT_FALSE(c->soundOn->IsActiveFlag());
    EXPECT_TRUE(c->soundOff->IsActiveFlag());
    EXPECT_FALSE(c->buttonAudioSource->GetSceneObject().IsActiveFlag());
    const TextTyper* typer = GetWorld().FindFirst<TextTyper>(true);
    ASSERT_TRUE(typer && typer->audioSource);
    EXPECT_FALSE(typer->audioSource->GetSceneObject().IsActiveInScene()) << "the briefing still clicks with sound off";

    ASSERT_TRUE(UiSystem::Click(*GetWorld().Find("Canvas/GameplayScreen/MusicToggle")));
    EXPECT_EQ(PlayerPrefsManager::GetAmbientMusic(), 0);
    EXPECT_FALSE(c->musicOn->IsActiveFlag());
    EXPECT_TRUE(c->musicOff->IsActiveFlag());
    EXPECT_FALSE(c->bgMusicAudioSource->GetSceneObject().IsActiveFlag());

    ASSERT_TRUE(UiSystem::Click(*GetWorld().Find("Canvas/GameplayScreen/SoundToggle")));
    EXPECT_EQ(PlayerPrefsManager::GetAmbientSound(), 3);
    EXPECT_TRUE(c->soundOn->IsActiveFlag());
    EXPECT_TRUE(c->buttonAudioSource->GetSceneObject().IsActiveFlag());
}

// A scene wired without the switches keeps what the player chose instead of storing "off".
TEST_F(LevelTimerTest, WithoutTheSwitchesTheStoredChoiceIsKeptAndFollowed) {
    PlayerPrefsManager::SetAmbientSound(3);
    PlayerPrefsManager::SetAmbientMusic(3);
    GameStateManager* c = StartTimed(0, 50);
    ASSERT_NE(c, nullptr);
    c->ambientSound = nullptr;
    c->ambientMusic = nullptr;
    // The level has already set itself up with its switches, so the settings are run again by hand
    // now that both are gone.
    c->InitializeSettings();
    EXPECT_EQ(PlayerPrefsManager::GetAmbientSound(), 3);
    EXPECT_EQ(PlayerPrefsManager::GetAmbientMusic(), 3);
    EXPECT_TRUE(c->buttonAudioSource->GetSceneObject().IsActiveFlag());
    EXPECT_TRUE(c->bgMusicAudioSource->GetSceneObject().IsActiveFlag());
}

// The panel's own flag is on while its parent is hidden. A toggle that went by visibility would
// switch it on again, and the first check would fail.
TEST_F(LevelTimerTest, ToggleObjectFlipsByTheObjectsOwnFlag) {
    GameStateManager* c = LoadStory(1, 1);
    ASSERT_NE(c, nullptr);
    SceneObject& panel = c->levelCompletedScreen->GetTransform().Find("Panel")->GetSceneObject();
    ASSERT_FALSE(c->levelCompletedScreen->IsActiveFlag());
    ASSERT_TRUE(panel.IsActiveFlag());
    c->ToggleObject(&panel);
    EXPECT_FALSE(panel.IsActiveFlag());
    c->ToggleObject(&panel);
    EXPECT_TRUE(panel.IsActiveFlag());
    c->SetTrue(c->levelCompletedScreen.Get());
    EXPECT_TRUE(panel.IsActiveInScene());
    c->SetFalse(c->levelCompletedScreen.Get());
    EXPECT_FALSE(c->levelCompletedScreen->IsActiveFlag());
}

}  // namespace
}  // namespace cw::test
