// The end of a level run in a story scene: the completion, failure and survival endings with their
// cash, unlocks, events and rating prompt; the double-reward and skip-level videos; the level's
// navigation; and that the first outcome reported in a run is the one that stands.
#include "engine/services/AdsService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/InterstitialAd.h"
#include "engine/ui/UiRect.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/level/InfoDialoge.h"
#include "game/profile/AimSettings.h"

#include "tests/game/level/LevelTestEngine.h"

#include <vector>

namespace cw::test {
namespace {

// Plays levels to each possible ending and checks what the ending leaves behind: screens, cash,
// unlocked levels, events, sounds and the speed of time. Playing loads a level, confirms the
// briefing and marks the sounds and events heard so far, so a test counts only what its own ending
// causes. The ending is then reported to the controller, and PlayReal carries the test past its
// delay on the real clock. Videos are imitated by ReadyAds, whose manager runs the queued action
// when the test calls OnUserEarnedReward. Cash and the profile carry over between runs inside one
// test, so loops reset what they compare.
constexpr float kEndScreenTimeScale = 0.0000001f;

class LevelOutcomeTest : public LevelEngineTest {
protected:
    void SetUp() override {
        LevelEngineTest::SetUp();
        // The forwarder lives in the kept objects, as the boot scene leaves it.
        GetWorld().CreateObject("Analytics", nullptr, &GetWorld().GetPersistentScene())->AddComponent<AnalyticsScript>();
    }

    // Story `story`, level `level` with `unlocked` levels open, confirmed and playing, paying
    // `cash` on completion. Time is then played on the real clock: behind an end screen the game
    // clock all but stops.
    GameStateManager* Playing(int story, int level, int unlocked, int cash = 200) {
        // The number of open levels is stored before the scene loads; whether a completion unlocks
        // another level depends on it.
        if (story == 1) PlayerPrefsManager::SetLevelsOfStory_One(unlocked);
        else PlayerPrefsManager::SetLevelsOfStory_Two(unlocked);
        GameStateManager* c = LoadStory(story, level);
        // A failed load is passed on as null, which is why callers assert on the result before
        // using it.
        if (!c) return nullptr;
        // Switched off before OkButton, so the clock cannot bring about a time-out while a test is
        // waiting for another ending.
        c->useTimeLimit = false;
        c->OkButton();
        // Set after the load, because loading fills levelCash from the level's table, as the
        // briefing tests show.
        c->levelCash = cash;
        MarkSounds();
        AnalyticsService::ClearEvents();  // the level's start
        return c;
    }
    // The sounds heard since the last mark.
    void MarkSounds() { soundsMark = AudioSystem::GetMixer().GetPlayed().size(); }
    // Counts the plays of one clip from the mark onwards. It relies on the mixer's list only
    // growing, so that soundsMark stays a valid start position.
    int Heard(const std::string& clip) const {
        const auto played = AudioSystem::GetMixer().GetPlayed();
        int count = 0;
        for (std::size_t i = soundsMark; i < played.size(); ++i) count += played[i].clipName == clip ? 1 : 0;
        return count;
    }
    // A ready ad manager that has not started the service: it only takes the success actions,
    // which OnUserEarnedReward then runs as a watched video does.
    AdsManager* ReadyAds() {
        // The holder lives in the persistent scene, so it outlasts the LoadStory calls that some
        // tests make after creating it.
        SceneObject* holder = GetWorld().CreateObject("Ads", nullptr, &GetWorld().GetPersistentScene());
        holder->SetShown(false);
        auto* ads = holder->AddComponent<AdsManager>();
        ads->isAdapterReady = true;
        // Set by hand, because the holder stays hidden and the manager does not go through its
        // normal start.
        AdsManager::instance = ads;
        return ads;
    }
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        // Joins each event with its level, for example "level_complete_1:5". The at() call throws
        // if an event carries no level_index, which fails the test.
        for (const AnalyticsEvent& e : AnalyticsService::Events()) names.push_back(e.name + ":" + e.parameters.at("level_index"));
        return names;
    }
    std::size_t soundsMark = 0;
    static bool Shown(const Ref<SceneObject>& o) { return o && o->IsActiveInScene(); }
    // Gives "(closed)" when there is no dialog or its menu is hidden, so one comparison covers
    // both the state and the message.
    static std::string DialogText(GameStateManager& c) {
        return c.infoDialoge && Shown(c.infoDialoge->infoDialogeMenu) ? c.infoDialoge->infoText->text : "(closed)";
    }
};

// ---- completion ----------------------------------------------------------------------------

TEST_F(LevelOutcomeTest, CompletingTheHighestLevelPaysUnlocksReportsAndFreezesTheScene) {
    // SetCash adds its argument to the balance instead of replacing it: 50 here plus the 200
    // earned below gives 250.
    PlayerPrefsManager::SetCash(50);
    GameStateManager* c = Playing(1, 5, 5);
    ASSERT_NE(c, nullptr);
    c->LevelCompleted(4.0f);
    EXPECT_FALSE(GameStateManager::isGameRunning);
    EXPECT_FALSE(c->timeCheck);
    // The outcome is reported at once and stops play, but its screen, cash and unlock wait for the
    // delay: nothing at 3.9 s, everything at 4.1 s.
    PlayReal(3.9);
    EXPECT_FALSE(Shown(c->levelCompletedScreen));
    EXPECT_EQ(PlayerPrefsManager::GetCash(), 50);
    PlayReal(0.2);

    EXPECT_TRUE(Shown(c->levelCompletedScreen));
    EXPECT_EQ(c->currentEarnedCash->text, "Cash earned : 200");
    EXPECT_EQ(PlayerPrefsManager::GetCash(), 250);
    EXPECT_EQ(PlayerPrefsManager::GetLevelsOfStory_One(), 6);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"level_complete_1:5"});
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), kEndScreenTimeScale);
    EXPECT_FLOAT_EQ(c->bgMusicAudioSource->volume, 0.05f);
    EXPECT_EQ(Heard("win"), 1);
    EXPECT_FALSE(Shown(c->gameRateScreen)) << "the first completion of the run offers no rating";
    // The total covers this run's earnings and not the balance, which also holds the 50 from
    // before.
    EXPECT_EQ(c->GetTotalCash(), 200);
}

TEST_F(LevelOutcomeTest, OnlyTheHighestUnlockedLevelUnlocksTheNext) {
    struct Case {
        int story, level, unlocked, unlockedAfter;
        const char* event;
    };
    // Replaying level 3 with five open leaves five, while finishing level 5 of five would open the
    // sixth. Level 30 moves the count to 31 although story one ends there.
    const Case cases[] = {
        {1, 3, 5, 5, "level_complete_1:3"},
        {1, 30, 30, 31, "level_complete_1:30"},  // no upper bound
        {2, 14, 14, 15, "level_complete_2:14"},
        {2, 2, 9, 9, "level_complete_2:2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.story) + "/" + std::to_string(k.level));
        AnalyticsService::ClearEvents();
        // Since SetCash adds, adding the negative balance brings it to 0; the 150 paid in one case
        // would otherwise count in the next.
        PlayerPrefsManager::SetCash(-PlayerPrefsManager::GetCash());
        GameStateManager* c = Playing(k.story, k.level, k.unlocked, 120);
        ASSERT_NE(c, nullptr);
        // The run's extra 30 comes on top of the level's 120, which gives the 150 expected below,
        // including for levels that unlock nothing.
        c->CalculateCashForLevel(30);
        // Called without a delay, the completion takes effect before the call returns, so no time
        // has to be played.
        c->LevelCompleted();
        EXPECT_EQ(k.story == 1 ? PlayerPrefsManager::GetLevelsOfStory_One() : PlayerPrefsManager::GetLevelsOfStory_Two(),
                  k.unlockedAfter);
        EXPECT_EQ(PlayerPrefsManager::GetCash(), 150) << "the level's cash and the run's extra are paid either way";
        EXPECT_EQ(EventNames(), std::vector<std::string>{k.event});
    }
}

TEST_F(LevelOutcomeTest, TheRatingPromptComesOnEveryEvenCompletionUntilRated) {
    PlayerPrefsManager::SetRateGame(0);
    std::vector<bool> offered;
    for (int run = 0; run < 4; ++run) {
        GameStateManager* c = Playing(1, 1, 1);
        ASSERT_NE(c, nullptr);
        // Rated only before the fourth run, whose even count would otherwise bring the prompt up
        // again.
        if (run == 3) PlayerPrefsManager::SetRateGame(3);
        c->LevelCompleted();
        offered.push_back(Shown(c->gameRateScreen));
    }
    EXPECT_EQ(offered, (std::vector<bool>{false, true, false, false})) << "the fourth is even but the player has rated";
    // The counter is static and survives the four scene loads; that is what lets the prompt depend
    // on completions in earlier runs.
    EXPECT_EQ(GameStateManager::rateScreenCounter, 5);
}

TEST_F(LevelOutcomeTest, TheSurvivalEndingPaysThirtyAKillAndNeitherUnlocksNorReports) {
    PlayerPrefsManager::SetCash(10);
    GameStateManager* c = Playing(1, 2, 2);
    ASSERT_NE(c, nullptr);
    // Seven kills at 30 each earn 210, which takes the balance from 10 to 220. The level's own 200
    // is not paid in this ending.
    c->SurvivalComplete(2.0f, 7);
    EXPECT_FALSE(GameStateManager::isGameRunning);
    PlayReal(1.9);
    EXPECT_FALSE(Shown(c->levelCompletedScreen));
    PlayReal(0.2);
    EXPECT_TRUE(Shown(c->levelCompletedScreen));
    EXPECT_EQ(c->currentEarnedCash->text, "Cash earned : 210");
    EXPECT_EQ(PlayerPrefsManager::GetCash(), 220);
    EXPECT_EQ(PlayerPrefsManager::GetLevelsOfStory_One(), 2);
    EXPECT_TRUE(EventNames().empty());
    // The completion and failure endings lower the music to 0.05; this one must not.
    EXPECT_FLOAT_EQ(c->bgMusicAudioSource->volume, 0.5f) << "the music keeps its volume";
    EXPECT_EQ(Heard("win"), 1);
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), kEndScreenTimeScale);
}

// ---- failure -------------------------------------------------------------------------------

TEST_F(LevelOutcomeTest, ACitizensDeathOpensTheFailureScreenAfterItsDelay) {
    GameStateManager* c = Playing(2, 4, 6);
    ASSERT_NE(c, nullptr);
    c->LevelFailed(3.2f);
    EXPECT_FALSE(GameStateManager::isGameRunning);
    // Checked just before and just after the 3.2 s delay, at 3.1 and 3.3 s.
    PlayReal(3.1);
    EXPECT_FALSE(Shown(c->levelFailScreen));
    PlayReal(0.2);
    EXPECT_TRUE(Shown(c->levelFailScreen));
    EXPECT_FALSE(c->timesUpText->GetSceneObject().IsActiveFlag()) << "the time-out line is not this ending's";
    EXPECT_FLOAT_EQ(c->bgMusicAudioSource->volume, 0.05f);
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), kEndScreenTimeScale);
    EXPECT_EQ(Heard("lose"), 1);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"level_fail_2:4"});
    EXPECT_FALSE(Shown(c->levelCompletedScreen));
}

// ---- the first outcome stands --------------------------------------------------------------

TEST_F(LevelOutcomeTest, ALaterOutcomeInTheSameRunChangesNothing) {
    struct Case {
        const char* what;
        // Plain function pointers are enough because the lambdas in the table capture nothing; a
        // case that needs a local value would require another type here.
        void (*first)(GameStateManager&);
        void (*later)(GameStateManager&);
        bool completed;  // which screen stands
        std::vector<std::string> events;
    };
    // The pairs cover both orders and different delays. In the third, the completion would be due
    // at 0.7 s, long before the failure at 3.2 s, and is still ignored: the order of the reports
    // decides, not the order of the screens.
    const Case cases[] = {
        {"a citizen dies 0.2 s after the last thug",
         [](GameStateManager& c) { c.LevelCompleted(4.0f); }, [](GameStateManager& c) { c.LevelFailed(3.2f); }, true,
         {"level_complete_1:7"}},
        {"a second citizen dies", [](GameStateManager& c) { c.LevelFailed(3.2f); },
         [](GameStateManager& c) { c.LevelFailed(3.2f); }, false, {"level_fail_1:7"}},
        {"the last thug dies after a citizen, with a shorter delay", [](GameStateManager& c) { c.LevelFailed(3.2f); },
         [](GameStateManager& c) { c.LevelCompleted(0.5f); }, false, {"level_fail_1:7"}},
        {"a survival ending after the completion", [](GameStateManager& c) { c.LevelCompleted(4.0f); },
         [](GameStateManager& c) { c.SurvivalComplete(0.1f, 3); }, true, {"level_complete_1:7"}},
        {"a completion at once while the failure waits", [](GameStateManager& c) { c.LevelFailed(0.5f); },
         [](GameStateManager& c) { c.LevelCompleted(); }, false, {"level_fail_1:7"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        AnalyticsService::ClearEvents();
        PlayerPrefsManager::SetCash(-PlayerPrefsManager::GetCash());
        GameStateManager* c = Playing(1, 7, 7);
        ASSERT_NE(c, nullptr);
        k.first(*c);
        // Leaves the first outcome reported but still waiting, since the shortest first delay is
        // 0.5 s.
        PlayReal(0.2);
        k.later(*c);
        // Longer than the longest delay of 4 s, so a second ending that was wrongly queued would
        // have appeared by now.
        PlayReal(6.0);
        EXPECT_EQ(Shown(c->levelCompletedScreen), k.completed);
        EXPECT_EQ(Shown(c->levelFailScreen), !k.completed);
        EXPECT_EQ(EventNames(), k.events);
        EXPECT_EQ(PlayerPrefsManager::GetCash(), k.completed ? 200 : 0);
        EXPECT_EQ(PlayerPrefsManager::GetLevelsOfStory_One(), k.completed ? 8 : 7);
        // The two counts are added so that one ending sound of either kind passes, while both
        // together, or the same one twice, fail.
        EXPECT_EQ(Heard("win") + Heard("lose"), 1) << "one ending sound";
        EXPECT_EQ(c->currentEarnedCash->text, k.completed ? "Cash earned : 200" : "Cash earned : 0");
    }
}

TEST_F(LevelOutcomeTest, ACitizenDyingAfterTheTimeRanOutLeavesTheTimeOverScreen) {
    GameStateManager* c = Playing(1, 4, 4);
    ASSERT_NE(c, nullptr);
    // The time-out opens its screen without a delay and counts as the run's outcome, so the
    // citizen's death reported next is dropped.
    c->TimeFailed();
    c->LevelFailed(3.2f);
    PlayReal(4.0);
    EXPECT_TRUE(Shown(c->levelFailScreen));
    EXPECT_TRUE(c->timesUpText->GetSceneObject().IsActiveFlag());
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f) << "the time-out keeps the level moving";
    // A time-out sends no level_fail event, unlike a citizen's death.
    EXPECT_TRUE(EventNames().empty());
    EXPECT_EQ(Heard("lose"), 0) << "TimeDown plays the time-out's sound, not TimeFailed";
}

// A pause during the completion delay and a resume restart the clock (the resume always does);
// running out then is no second ending and makes no sound.
TEST_F(LevelOutcomeTest, AClockResumedBehindAReportedOutcomeRunsOutSilently) {
    // Loaded directly because Playing switches the time limit off, and this test needs a clock
    // that runs.
    GameStateManager* c = LoadStory(1, 4);
    ASSERT_NE(c, nullptr);
    c->minutes = 0;
    // One second left, so the resumed clock runs out well inside the 4 s completion delay.
    c->seconds = 1;
    c->OkButton();
    MarkSounds();
    c->LevelCompleted(4.0f);
    c->PauseGame();
    c->ResumeGame();
    PlayReal(4.5);
    EXPECT_TRUE(Shown(c->levelCompletedScreen));
    EXPECT_FALSE(Shown(c->levelFailScreen));
    EXPECT_EQ(Heard("lose"), 0);
    EXPECT_EQ(Heard("alarm"), 0);
    EXPECT_EQ(Heard("win"), 1);
}

// ---- rewarded offers ------------------------------------------------------------------------

TEST_F(LevelOutcomeTest, TheDoubleRewardPaysOnceForAWatchedVideo) {
    PlayerPrefsManager::SetCash(-PlayerPrefsManager::GetCash());
    GameStateManager* c = Playing(1, 5, 5);
    ASSERT_NE(c, nullptr);
    // Made after the level is loaded; the offer looks the manager up when its button is pressed.
    AdsManager* ads = ReadyAds();
    c->LevelCompleted();
    ASSERT_EQ(PlayerPrefsManager::GetCash(), 200);

    // Closed before the reward: nothing paid; trying again queues no second payment.
    c->DoubleRewardVideo();
    // Asking twice must leave one queued action. Two of them would pay 200 twice for a single
    // video.
    c->DoubleRewardVideo();
    EXPECT_EQ(ads->rewardedSuccess.Count(), 1u);
    EXPECT_EQ(PlayerPrefsManager::GetCash(), 200);
    EXPECT_TRUE(Shown(c->doubleRewardBtn));

    // Stands for a video watched to the end: it runs the queued payment, which brings 200 to 400,
    // hides the button and empties the queue.
    ads->OnUserEarnedReward();
    EXPECT_EQ(PlayerPrefsManager::GetCash(), 400);
    EXPECT_EQ(c->currentEarnedCash->text, "Cash earned : 400");
    EXPECT_FALSE(Shown(c->doubleRewardBtn));
    EXPECT_EQ(DialogText(*c), "Doubled the reward");
    EXPECT_TRUE(ads->rewardedSuccess.IsEmpty());

    // The payment guards itself and does not depend on the button being hidden, so calling it
    // directly adds nothing.
    c->DoubleTheReward();  // a stray second reward
    EXPECT_EQ(PlayerPrefsManager::GetCash(), 400);
}

TEST_F(LevelOutcomeTest, WithoutAReadyVideoTheOffersSaySo) {
    GameStateManager* c = Playing(1, 2, 2);
    ASSERT_NE(c, nullptr);
    struct Case {
        const char* what;
        // A pointer to a member function lets the three offers share one loop; it is called
        // through c below.
        void (GameStateManager::*offer)();
        const char* message;
    };
    const Case cases[] = {
        {"double", &GameStateManager::DoubleRewardVideo, "Video Failed to load"},
        {"skip", &GameStateManager::SkipLevelWatchVideo, "Rewarded video can not loaded"},
        {"missing video", &GameStateManager::RewardedVideoFailed, "No video found! Try again later."},
    };
    for (bool managerThere : {false, true}) {
        // Removes the manager for the first pass; the second puts one in place that exists but is
        // not ready. Both must give the player the same message.
        AdsManager::instance.Reset();
        if (managerThere) ReadyAds()->isAdapterReady = false;
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + (managerThere ? " (not ready)" : " (no manager)"));
            (c->*k.offer)();
            EXPECT_EQ(DialogText(*c), k.message);
            // Closed after every offer, so the next message can only come from the next call.
            c->infoDialoge->HideDialoges();
        }
    }
    EXPECT_FALSE(Shown(c->levelCompletedScreen));
}

TEST_F(LevelOutcomeTest, SkippingFromTheFailureScreenCompletesTheLevel) {
    PlayerPrefsManager::SetCash(-PlayerPrefsManager::GetCash());
    // Created once, before either level is loaded, and used in both passes.
    AdsManager* ads = ReadyAds();
    for (bool timedOut : {false, true}) {
        SCOPED_TRACE(timedOut ? "after the time ran out" : "after a citizen died");
        AnalyticsService::ClearEvents();
        GameStateManager* c = Playing(1, 3, 3, 100);
        ASSERT_NE(c, nullptr);
        if (timedOut) c->TimeFailed();
        else c->LevelFailed(0.0f);
        PlayReal(0.1);
        ASSERT_TRUE(Shown(c->levelFailScreen));
        // The offer is opened by hand here, so the test covers what happens from the offer
        // onwards.
        c->skipLevel->SetShown(true);  // the failure screen's Skip Level opens the offer
        c->SkipLevelWatchVideo();
        // The reward completes the level although a failure already stands. A plain LevelCompleted
        // at this point would be ignored, as the test of later outcomes shows.
        ads->OnUserEarnedReward();

        EXPECT_EQ(DialogText(*c), "Level Completed !");
        EXPECT_TRUE(Shown(c->levelCompletedScreen));
        EXPECT_EQ(PlayerPrefsManager::GetLevelsOfStory_One(), 4);
        // Only the last event is compared, because a citizen's death has already sent its
        // level_fail event while a time-out sends none.
        EXPECT_EQ(EventNames().back(), "level_complete_1:3");
        EXPECT_FLOAT_EQ(Time::GetTimeScale(), kEndScreenTimeScale);
        // Closing the dialog must reveal the completion screen alone, with the failure screen, the
        // offer, the briefing and the pause screen all gone.
        c->infoDialoge->HideDialoges();
        EXPECT_FALSE(Shown(c->levelFailScreen));
        EXPECT_FALSE(Shown(c->skipLevel));
        EXPECT_FALSE(Shown(c->gameObjectiveScreen));
        EXPECT_FALSE(Shown(c->gamePauseScreen));
        EXPECT_TRUE(Shown(c->levelCompletedScreen));
    }
    // Playing sets each level to pay 100 and the balance is not reset between the passes, so two
    // single payments make 200.
    EXPECT_EQ(PlayerPrefsManager::GetCash(), 200) << "each skip paid the level once";
}

// The manager never speaks to the player: a video that cannot be shown (none loaded yet, the one
// held used up by the last show) is reported by the screen that asked for it.
TEST_F(LevelOutcomeTest, AVideoThatCannotBeShownSaysSo) {
    GameStateManager* c = Playing(1, 2, 2);
    ASSERT_NE(c, nullptr);
    AdsManager* ads = ReadyAds();
    // Raised before any offer was made. The screen must react only to failures that follow its own
    // request.
    ads->OnAdFailedToShowEvent.Raise();
    EXPECT_EQ(DialogText(*c), "(closed)") << "not a video of ours";

    c->SkipLevelWatchVideo();
    ads->OnAdFailedToShowEvent.Raise();
    EXPECT_EQ(DialogText(*c), "No video found! Try again later.");
    c->infoDialoge->HideDialoges();
    // The first failure used up the request, so the same signal again opens nothing.
    ads->OnAdFailedToShowEvent.Raise();
    EXPECT_EQ(DialogText(*c), "(closed)") << "reported once per request";

    // The failed skip left no outcome behind, so this completion is the first of the run and
    // raises the open levels from 2 to 3.
    c->LevelCompleted();
    c->DoubleRewardVideo();
    ads->OnAdFailedToShowEvent.Raise();
    EXPECT_EQ(DialogText(*c), "No video found! Try again later.");
    EXPECT_EQ(PlayerPrefsManager::GetLevelsOfStory_One(), 3) << "the completion paid once, the failed video nothing";
}

// ---- navigation ------------------------------------------------------------------------------

TEST_F(LevelOutcomeTest, TheEndScreensButtonsNavigate) {
    struct Case {
        const char* button;
        int story, level;
        const char* scene;
        // next is the stored "Next" value expected after the press, and levelAfter the story's
        // current level once the new scene has come up.
        int next, levelAfter;
    };
    // The Next button moves the stored level on even at a story's end, to 31 or 15, but then leads
    // to the menus. The two stories differ there: the first leaves "Next" at 0, the second at 3.
    const Case cases[] = {
        {"Canvas/LevelCompletedScreen/Panel/RetryButton", 1, 6, "StoryOne_Levels", 3, 6},
        {"Canvas/LevelCompletedScreen/Panel/NextButton", 1, 6, "StoryOne_Levels", 3, 7},
        {"Canvas/LevelCompletedScreen/Panel/NextButton", 1, 30, "Menus", 0, 31},
        {"Canvas/LevelCompletedScreen/Panel/NextButton", 2, 13, "StoryTwo_Levels", 3, 14},
        {"Canvas/LevelCompletedScreen/Panel/NextButton", 2, 14, "Menus", 3, 15},
        {"Canvas/LevelCompletedScreen/Panel/MainMenuButton", 2, 5, "Menus", 0, 5},
        {"Canvas/LevelFailScreen/Panel/LevelsButton", 1, 2, "Menus", 3, 2},
        {"Canvas/LevelFailScreen/Panel/RetryButton", 2, 3, "StoryTwo_Levels", 3, 3},
        {"Canvas/PauseScreen/Panel/MainMenuButton", 1, 4, "Menus", 0, 4},
        {"Canvas/PauseScreen/Panel/RetryButton", 1, 4, "StoryOne_Levels", 3, 4},
    };
    PlayerPrefsManager::SetRateGame(3);  // no rating prompt over the completion screen
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.button) + " in " + std::to_string(k.story) + "/" + std::to_string(k.level));
        // 7 is a value that no case expects, so a button that forgets to write "Next" is caught
        // instead of passing on an old number.
        PlayerPrefsManager::SetNext(7);
        GameStateManager* c = Playing(k.story, k.level, k.level);
        ASSERT_NE(c, nullptr);
        const std::string button = k.button;
        // The button's path tells which screen it belongs to; anything that is neither the pause
        // nor the failure screen is reached by completing the level.
        if (button.find("Pause") != std::string::npos) c->PauseGame();
        else if (button.find("Fail") != std::string::npos) c->LevelFailed();
        else c->LevelCompleted();
        ASSERT_TRUE(UiSystem::Click(*GetWorld().Find(button)));
        EXPECT_TRUE(Shown(c->loading));
        // Time was stopped or almost stopped behind these screens, and the press itself must set
        // it going again, before the new scene arrives.
        EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
        // Read before the menu scene takes the value ("Next" is the menu's to clear).
        EXPECT_EQ(PlayerPrefsManager::GetNext(), k.next);
        // The press only requests the scene; these frames let the change take place before the
        // active scene is read.
        Frames(2);
        EXPECT_EQ(SceneManager::GetActiveSceneName(), k.scene);
        EXPECT_EQ(k.story == 1 ? PlayerPrefsManager::GetCurrentLevelOfStoryOne() : PlayerPrefsManager::GetCurrentLevelOfStoryTwo(),
                  k.levelAfter);
        if (std::string(k.scene) != "Menus") {
            ASSERT_TRUE(GameStateManager::instance);
            // The old pointer is only compared here and must not be dereferenced, since its scene
            // has been left.
            EXPECT_NE(GameStateManager::instance.Get(), c) << "a fresh level controller";
            EXPECT_TRUE(Shown(GameStateManager::instance->gameObjectiveScreen)) << "the next run starts at its briefing";
        }
    }
}

// ---- what a player at the keyboard meets ------------------------------------------------------

TEST_F(LevelOutcomeTest, EachScreenOpensWithTheFocusOnItsMainButton) {
    GameStateManager* c = LoadStory(1, 2);
    ASSERT_NE(c, nullptr);
    // Gives the path of the focused control, or "(none)", so a failed check names the control that
    // had the focus.
    const auto focused = [] {
        const Selectable* f = UiSystem::GetFocused();
        return f ? f->GetSceneObject().GetPath() : std::string("(none)");
    };
    EXPECT_EQ(focused(), "Canvas/ObjectiveScreen/Panel/OkButton");
    ASSERT_TRUE(UiSystem::ActivateFocused()) << "Return confirms the briefing";
    EXPECT_TRUE(GameStateManager::isGameRunning);
    EXPECT_EQ(focused(), "(none)") << "the play screen has no main button";

    c->PauseGame();
    EXPECT_EQ(focused(), "Canvas/PauseScreen/Panel/ResumeButton");
    ASSERT_TRUE(UiSystem::ActivateFocused());
    EXPECT_TRUE(GameStateManager::isGameRunning);

    c->LevelFailed();
    EXPECT_EQ(focused(), "Canvas/LevelFailScreen/Panel/RetryButton");
    // Opened over the failure screen, the offer takes the focus from Retry, just as the dialog
    // then takes it from the offer.
    c->skipLevel->SetShown(true);
    EXPECT_EQ(focused(), "Canvas/SkipLevel/Panel/WatchButton");
    // No video: the dialog says so over the offer, and its OK takes the focus.
    ASSERT_TRUE(UiSystem::ActivateFocused());
    EXPECT_EQ(focused(), "Canvas/InfoDialoge/Menu/Panel/CloseButton");

    // Skipped with a video: the completion screen opens under the dialog and takes the focus
    // when the dialog closes.
    AdsManager* ads = ReadyAds();
    c->infoDialoge->HideDialoges();
    c->skipLevel->SetShown(true);
    c->SkipLevelWatchVideo();
    ads->OnUserEarnedReward();
    // The reward opened the completion screen and the dialog together; the dialog is on top and
    // keeps the focus until it is closed.
    EXPECT_EQ(focused(), "Canvas/InfoDialoge/Menu/Panel/CloseButton");
    ASSERT_TRUE(UiSystem::ActivateFocused());
    EXPECT_EQ(focused(), "Canvas/LevelCompletedScreen/Panel/NextButton");
}

// The game's keys, and the mouse pointer held for looking, are the game's only while it is played:
// the briefing, the pause screen, an advert, the end screens and the menus free them.
TEST_F(LevelOutcomeTest, TheGameKeysAndThePointerAreTheGamesOnlyInPlay) {
    GameStateManager* c = LoadStory(1, 4);
    ASSERT_NE(c, nullptr);
    // The Space key stands in for all of the game's keys: owned means the game's input takes it,
    // so the interface does not get it.
    const auto gameOwnsSpace = [] { return Input::GetChain().IsOwned(InputSignal::Key(InputSignal::Kind::KeyDown, KeyCode::Space)); };
    std::vector<bool> inPlay, held;
    // Records both answers at the same moment, which allows the two lists to be compared entry by
    // entry at the end.
    const auto look = [&] {
        inPlay.push_back(gameOwnsSpace());
        held.push_back(Input::IsPointerHeld());
    };
    look();  // briefing
    c->OkButton();
    Frames(1);  // the rig takes the pointer in its frame
    look();
    c->PauseGame();
    look();
    c->ResumeGame();
    Frames(1);
    look();
    c->LevelCompleted(4.0f);
    // Taken before any frame runs: the keys and the pointer are freed as soon as the outcome is
    // reported, not when the screen opens 4 s later.
    look();  // the completion delay
    Frames(1);
    look();
    // In order: briefing, play, pause, resumed play, completion just reported, and one frame after
    // that. Only the two moments of play may be true.
    EXPECT_EQ(inPlay, (std::vector<bool>{false, true, false, true, false, false}));
    EXPECT_EQ(held, inPlay);

    c->MainMenuButton();
    Frames(2);
    EXPECT_FALSE(gameOwnsSpace()) << "the menus get their keys back";
    EXPECT_FALSE(Input::IsPointerHeld());
}

// An advert over play frees the pointer while it shows; the look-by-dragging setting never holds it.
TEST_F(LevelOutcomeTest, AnAdvertOrLookingByDraggingFreesThePointerInPlay) {
    GameStateManager* c = LoadStory(1, 4);
    ASSERT_NE(c, nullptr);
    c->OkButton();
    Frames(1);
    ASSERT_TRUE(Input::IsPointerHeld());
    AdsConfig config;
    // The advert is ready 0.1 s after LoadAd on the service's own clock, so the 0.2 s advanced
    // below complete the load.
    config.loadDelay = 0.1;
    AdsService::Instance().Reset(config);
    auto advert = std::make_shared<InterstitialAd>("pointer-test");
    advert->LoadAd(AdRequest{});
    AdsService::Instance().AdvanceTime(0.2);
    advert->Show();
    // Flush delivers the service's waiting notices. Without it the game would not yet know that
    // the advert opened, nor below that it ended.
    AdsService::Instance().Flush();
    ASSERT_EQ(AdsService::Instance().OnScreen(), "interstitial");
    EXPECT_FALSE(Input::IsPointerHeld());
    AdsService::Instance().EndAdvert(false);
    AdsService::Instance().Flush();
    // No frame is run before this check: the end of the advert gives the pointer back by itself.
    EXPECT_TRUE(Input::IsPointerHeld());

    AimSettings::SetLookByDragging(true);
    EXPECT_FALSE(Input::IsPointerHeld());
    // Pausing and resuming makes the game decide about the pointer again, and it must still
    // respect the setting at that point.
    c->PauseGame();
    c->ResumeGame();
    Frames(1);
    EXPECT_FALSE(Input::IsPointerHeld()) << "the setting is lost on resuming";
    // Switching the setting off in mid-play takes the pointer again at once, without a new frame.
    AimSettings::SetLookByDragging(false);
    EXPECT_TRUE(Input::IsPointerHeld());
}

TEST_F(LevelOutcomeTest, LosingTheWindowDuringPlayOpensThePauseScreen) {
    GameStateManager* c = LoadStory(1, 4);
    ASSERT_NE(c, nullptr);
    // Losing and regaining the window during the briefing must not open the pause screen, because
    // no play is running yet.
    GetWorld().SetApplicationPaused(true);
    GetWorld().SetApplicationPaused(false);
    EXPECT_FALSE(Shown(c->gamePauseScreen)) << "the briefing waits as it is";

    c->OkButton();
    GetWorld().SetApplicationPaused(true);
    EXPECT_TRUE(Shown(c->gamePauseScreen));
    // A pause stops the game clock completely, whereas the end screens leave it at a ten-millionth
    // of normal speed.
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
    EXPECT_FALSE(GameStateManager::isGameRunning);
    GetWorld().SetApplicationPaused(false);
    EXPECT_TRUE(Shown(c->gamePauseScreen)) << "coming back finds the game paused";

    // Play has to be resumed first, so that the failure below is reported from a running level.
    ASSERT_TRUE(UiSystem::Click(*GetWorld().Find("Canvas/PauseScreen/Panel/ResumeButton")));
    c->LevelFailed();
    GetWorld().SetApplicationPaused(true);
    EXPECT_FALSE(Shown(c->gamePauseScreen)) << "the failure screen is no play";
}

TEST_F(LevelOutcomeTest, TheInLevelSwitchesClick) {
    // Both entries are stored as on, so the toggle starts from a known state and the click sounds
    // can be heard.
    PlayerPrefsManager::SetAmbientSound(3);
    PlayerPrefsManager::SetAmbientMusic(3);
    GameStateManager* c = Playing(1, 1, 1);
    ASSERT_NE(c, nullptr);
    // Pressed as the mouse does, so what the press leaves behind counts too.
    const glm::vec2 at = UiRect::ScreenRectOf(*GetWorld().Find("Canvas/GameplayScreen/MusicToggle")).Center();
    // Two presses switch the music off and on again, so the expected final state is on, with one
    // click sound for each press.
    for (int i = 0; i < 2; ++i) {
        UiSystem::PointerDown(at);
        UiSystem::PointerUp(at);
    }
    EXPECT_TRUE(c->ambientMusic->on);
    EXPECT_EQ(Heard("click"), 2);
    EXPECT_EQ(UiSystem::GetFocused(), nullptr) << "a clicked switch keeps no focus for Space to toggle";
}

}  // namespace
}  // namespace cw::test
