// Level start-up and briefing in a story scene: the briefing's tables by level, confirming it
// (spawn, screens), the wind and distance announcements, the sound switches from the profile,
// and a stored level outside the story.
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "engine/store/ProfileStore.h"
#include "game/level/LevelManager.h"

#include "tests/game/level/LevelTestEngine.h"

namespace cw::test {
namespace {

// Loads a story scene at a stored level and checks the GameStateManager that comes back, first in
// its briefing and then after OkButton has started play. Values that steer a test are set before
// the step that reads them: the profile before LoadStory, the wind and distance before OkButton.
// The parameterised fixtures derive from this one and run the same checks over a table of cases.
// Briefing texts are compared with the scene's own GameData, so rewording a hint there needs no
// change here.
class LevelBriefingTest : public LevelEngineTest {
protected:
    // An unset reference counts as not shown. A passing EXPECT_TRUE therefore also proves that the
    // reference was wired, while a passing EXPECT_FALSE does not.
    static bool Shown(const Ref<SceneObject>& o) { return o && o->IsActiveInScene(); }
    static Text* LongLine(GameStateManager& c) { return c.levelInfoText->GetComponent<Text>(); }
    // Long enough for any objective of GameData to be typed out.
    void TypeOut() { Play(12.0, 0.05); }
};

struct BriefingCase {
    int story, level;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BriefingCase. A failure then reads "story 1 level 4" instead of a dump of bytes.
void PrintTo(const BriefingCase& c, std::ostream* os) { *os << "story " << c.story << " level " << c.level; }

class BriefingByLevel : public LevelBriefingTest, public ::testing::WithParamInterface<BriefingCase> {};

TEST_P(BriefingByLevel, TypesTheObjectiveAndShowsHintAndCashOfThatLevel) {
    const auto [story, level] = GetParam();
    GameStateManager* c = LoadStory(story, level);
    ASSERT_NE(c, nullptr);
    const GameData& data = *c->gameData;
    // Levels count from 1 and the tables from 0, so level 4 reads entry 3.
    const std::size_t i = std::size_t(level - 1);
    const auto& objectives = story == 1 ? data.levelObjectives_StoryOne : data.levelObjectives_StoryTwo;
    const auto& hints = story == 1 ? data.levelHints_StoryOne : data.levelHints_StoryTwo;
    const auto& cash = story == 1 ? data.levelCash_StoryOne : data.levelCash_StoryTwo;

    EXPECT_EQ(c->currentActiveLevel->GetSceneObject().GetName(), "Level " + std::to_string(level));
    EXPECT_TRUE(Shown(c->gameObjectiveScreen));
    EXPECT_FALSE(Shown(c->gameplayScreen));
    EXPECT_FALSE(Shown(c->pauseButton));
    EXPECT_FALSE(c->timeCheck);
    EXPECT_FALSE(GameStateManager::isGameRunning);
    EXPECT_EQ(c->hintText->text, hints[i]);
    EXPECT_EQ(c->levelCash, cash[i]);
    EXPECT_EQ(c->objectiveTextTyperwithOutCutScene->textt->text, "") << "typing starts half a second later";
    TypeOut();
    EXPECT_EQ(c->objectiveTextTyperwithOutCutScene->textt->text, objectives[i]);
}

// Level 30 is the last of story one (31 counts as outside further down), so this case reads entry
// 29 and would expose an index that is one too high.
INSTANTIATE_TEST_SUITE_P(Levels, BriefingByLevel, ::testing::Values(BriefingCase{1, 4}, BriefingCase{2, 2}, BriefingCase{1, 30}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique in the suite; story 1, level 4 becomes
                             // "Story1Level4".
                             return "Story" + std::to_string(info.param.story) + "Level" + std::to_string(info.param.level);
                         });

TEST_F(LevelBriefingTest, ConfirmingSpawnsThePlayerAtTheMarkerAndStartsPlay) {
    GameStateManager* c = LoadStory(1, 7);  // timed, with the minimap
    ASSERT_NE(c, nullptr);
    SceneObject* marker = c->playerInsPoint.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsActiveFlag());
    // Goes through the real button, so the test also fails if the button is hidden or no longer
    // wired to the confirmation.
    ASSERT_TRUE(UiSystem::Click(*GetWorld().Find("Canvas/ObjectiveScreen/Panel/OkButton")));

    ASSERT_TRUE(c->player);
    EXPECT_NEAR(glm::distance(c->player->GetTransform().GetPosition(), marker->GetTransform().GetPosition()), 0.0f, 1e-4f);
    // A quaternion and its negative describe the same rotation, so a dot product of 1 or of -1
    // means equal facing; hence the absolute value.
    EXPECT_NEAR(glm::abs(glm::dot(c->player->GetTransform().GetRotation(), marker->GetTransform().GetRotation())), 1.0f, 1e-5f);
    Frames(1);
    ASSERT_NE(Camera::Primary(), nullptr);
    EXPECT_EQ(Camera::Primary()->GetSceneObject().GetTag(), "PlayerView");
    EXPECT_TRUE(c->player->GetTransform().Find("PlayerView/SniperScope"));

    EXPECT_FALSE(marker->IsActiveFlag());
    EXPECT_FALSE(Shown(c->gameObjectiveScreen));
    EXPECT_TRUE(Shown(c->gameplayScreen));
    EXPECT_TRUE(Shown(c->pauseButton));
    EXPECT_TRUE(Shown(c->timeBar));
    EXPECT_TRUE(Shown(c->miniMap));
    EXPECT_TRUE(c->timeCheck);
    EXPECT_TRUE(GameStateManager::isGameRunning);
}

TEST_F(LevelBriefingTest, AnUntimedLevelNeverCountsDown) {
    GameStateManager* c = LoadStory(1, 1);
    ASSERT_NE(c, nullptr);
    const std::string before = c->timeText->text;
    c->OkButton();
    EXPECT_FALSE(Shown(c->timeBar));
    EXPECT_FALSE(Shown(c->miniMap));
    // More than a full minute, so a clock running behind the hidden time bar would have changed
    // the text and the seconds checked below.
    Play(65.0, 0.05);
    EXPECT_EQ(c->timeText->text, before);
    EXPECT_FLOAT_EQ(c->seconds, 59.0f);
    EXPECT_EQ(Played("alarm"), 0);
    EXPECT_FALSE(Shown(c->levelFailScreen));
}

struct Announcement {
    float wind, distance;
    const char* shortLine;  // nullptr: the small panel is hidden
    const char* longLine;   // nullptr: hidden
};
void PrintTo(const Announcement& a, std::ostream* os) { *os << "wind " << a.wind << " distance " << a.distance; }

class WindAndDistance : public LevelBriefingTest, public ::testing::WithParamInterface<Announcement> {};

TEST_P(WindAndDistance, AnnouncesWindFirstThenDistanceElseNothing) {
    const Announcement& a = GetParam();
    GameStateManager* c = LoadStory(1, 1);
    ASSERT_NE(c, nullptr);
    // Both values must be in place before OkButton, because confirming the briefing is what
    // announces them.
    c->windSpeed = a.wind;
    c->distance = a.distance;
    c->OkButton();
    // The small line sits in a panel of its own, and the whole panel is hidden when there is
    // nothing to say, not just its text.
    SceneObject* panel = c->infoGameText->GetSceneObject().GetParent();
    if (a.shortLine) {
        EXPECT_TRUE(panel->IsActiveInScene());
        EXPECT_EQ(c->infoGameText->text, a.shortLine);
    } else {
        EXPECT_FALSE(panel->IsActiveFlag());
    }
    if (a.longLine) {
        EXPECT_TRUE(c->levelInfoText->IsActiveInScene());
        EXPECT_EQ(LongLine(*c)->text, a.longLine);
    } else {
        EXPECT_FALSE(c->levelInfoText->IsActiveFlag());
    }
}

// The first case has both values set and shows that wind wins. A negative wind still counts as
// wind, and 12.5 and 0.1 must appear without padding zeros. Distance is announced only where the
// wind is exactly 0, and with both at 0 the two lines stay hidden.
INSTANTIATE_TEST_SUITE_P(
    Lines, WindAndDistance,
    ::testing::Values(
        Announcement{30, 1000, "Wind : 30", "Look at the bottom of the Screen. Wind is blowing at the speed of 30km/h"},
        Announcement{-30, 0, "Wind : -30", "Look at the bottom of the Screen. Wind is blowing at the speed of -30km/h"},
        Announcement{12.5f, 0, "Wind : 12.5", "Look at the bottom of the Screen. Wind is blowing at the speed of 12.5km/h"},
        Announcement{0, 1000, "Distance : 1000", "Look at the bottom of the Screen. Target is 1000 meter away."},
        Announcement{0, 0.1f, "Distance : 0.1", "Look at the bottom of the Screen. Target is 0.1 meter away."},
        Announcement{0, 0, nullptr, nullptr}));

TEST_F(LevelBriefingTest, TheSwitchesFollowTheProfileAndAMissingEntryIsWrittenAsOff) {
    // Only the music entry is stored; AmbientSound is left out so that loading the level has to
    // create it.
    PlayerPrefsManager::SetAmbientMusic(3);
    GameStateManager* c = LoadStory(1, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->ambientSound->on);
    EXPECT_TRUE(ProfileStore::HasKey("AmbientSound"));
    EXPECT_EQ(PlayerPrefsManager::GetAmbientSound(), 0);
    EXPECT_FALSE(c->soundOn->IsActiveFlag());
    EXPECT_TRUE(c->soundOff->IsActiveFlag());
    EXPECT_FALSE(c->buttonAudioSource->GetSceneObject().IsActiveFlag());

    EXPECT_TRUE(c->ambientMusic->on);
    // A stored 3 means on and must survive the load unchanged, while the missing sound entry above
    // was filled in with 0.
    EXPECT_EQ(PlayerPrefsManager::GetAmbientMusic(), 3);
    EXPECT_TRUE(c->musicOn->IsActiveFlag());
    EXPECT_FALSE(c->musicOff->IsActiveFlag());
    EXPECT_TRUE(c->bgMusicAudioSource->GetSceneObject().IsActiveFlag());
}

TEST_F(LevelBriefingTest, TheKillLineShowsOnTheNextFrameAndTheLaterOfTwoCallsWins) {
    GameStateManager* c = LoadStory(1, 1);
    ASSERT_NE(c, nullptr);
    c->OkButton();
    c->ShowKillingText("Headshot!");
    c->ShowKillingText("Double kill");
    // Neither call shows the line at once. The second text replaces the first while both wait, so
    // after the frames below only "Double kill" is left.
    EXPECT_FALSE(c->killingInfoText->GetSceneObject().IsActiveFlag());
    Frames(2);
    EXPECT_TRUE(c->killingInfoText->GetSceneObject().IsActiveInScene());
    EXPECT_EQ(c->killingInfoText->text, "Double kill");

    // Unlike the kill line, this one is visible as soon as the call returns, so no frame is run
    // before the checks.
    c->SetInformation("Reload!");
    EXPECT_TRUE(c->infoText->GetSceneObject().IsActiveInScene());
    EXPECT_EQ(c->infoText->text, "Reload!");
}

// A stored level number outside the story's levels (an old or damaged profile) plays level 1
// with its own briefing instead of an empty scene.
class StoredLevelOutside : public LevelBriefingTest, public ::testing::WithParamInterface<BriefingCase> {};

TEST_P(StoredLevelOutside, PlaysLevelOneWithItsBriefing) {
    const auto [story, stored] = GetParam();
    GameStateManager* c = LoadStory(story, stored);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->currentActiveLevel);
    EXPECT_EQ(c->currentActiveLevel->GetSceneObject().GetName(), "Level 1");
    // The expected text stops before the upper bound because the bound depends on the story: 30
    // levels in the first, 14 in the second.
    EXPECT_TRUE(Logged("is " + std::to_string(stored) + ", outside the levels 1 to"));
    const auto& hints = story == 1 ? c->gameData->levelHints_StoryOne : c->gameData->levelHints_StoryTwo;
    EXPECT_EQ(c->hintText->text, hints[0]);
    // The profile itself is corrected to 1, not only the level on screen, so whatever reads the
    // stored number later agrees with what is being played.
    EXPECT_EQ(story == 1 ? PlayerPrefsManager::GetCurrentLevelOfStoryOne() : PlayerPrefsManager::GetCurrentLevelOfStoryTwo(), 1);
    c->OkButton();
    EXPECT_TRUE(c->player);
    EXPECT_TRUE(Shown(c->gameplayScreen));
}

// The cases sit on both sides of the valid range: 0 and 31 lie just outside story one's 1 to 30,
// 15 is one past story two's 14, and -3 covers a negative number.
INSTANTIATE_TEST_SUITE_P(Stored, StoredLevelOutside,
                         ::testing::Values(BriefingCase{1, 0}, BriefingCase{1, 31}, BriefingCase{2, -3}, BriefingCase{2, 15}),
                         [](const auto& info) {
                             const int n = info.param.level;
                             // A minus sign is not allowed in a test name, so -3 in story two
                             // becomes "Story2LevelMinus3".
                             return "Story" + std::to_string(info.param.story) + "Level" + (n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n));
                         });

}  // namespace
}  // namespace cw::test
