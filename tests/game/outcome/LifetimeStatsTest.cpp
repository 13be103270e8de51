// The lifetime figures: each run's shots, hits, headshots and kills added once at its end (an
// outcome screen, or leaving the level mid-run), each level of a story counted once however often
// it is completed, all kept across a restart of the game and shown on the main menu's
// statistics page, which keys and Escape work like the other dialogs.
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/level/GameStateManager.h"
#include "game/outcome/RunRecord.h"
#include "game/profile/LifetimeStats.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/game/outcome/RifleShots.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <memory>

namespace cw::test {
namespace {

class LifetimeStatsTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        engine.reset();
    }

    // The game starting (again) on the same data folder.
    void Start() {
        engine.reset();
        EngineOptions options;
        options.dataDir = dir.path.string();
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
    }
    World& GetWorld() { return engine->GetWorld(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Frame(0.01);
    }
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene, &error)) << error;
        Frames(1);
    }
    // Story one's level `level`, confirmed and playing.
    GameStateManager* Playing(int level) {
        PlayerPrefsManager::SetSMap(1);
        PlayerPrefsManager::SetCurrentLevelOfStoryOne(level);
        Load("StoryOne_Levels");
        GameStateManager* c = GameStateManager::instance.Get();
        if (!c) return nullptr;
        c->OkButton();
        c->useTimeLimit = false;
        return c;
    }
    // Real seconds: behind an end screen the game clock all but stops.
    void PlayReal(double seconds) { Frames(int(seconds * 100.0 + 0.5)); }
    DamageManager* Citizen(int level) {
        SceneObject* o = GetWorld().Find("Level " + std::to_string(level) + "/Citizen1");
        return o ? o->GetComponent<DamageManager>() : nullptr;
    }
    std::string TextOf(const std::string& path) {
        SceneObject* o = GetWorld().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<Text>()->text : "";
    }

    TempDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(LifetimeStatsTest, RunsAddUpOnceEachAndSurviveARestart) {
    Load("StoryOne_Levels");
    const int level = LevelWith(GetWorld(), "Citizen1");
    ASSERT_GT(level, 0);
    const RunFigures none = LifetimeStats::GetTotals();
    EXPECT_EQ(none.shots + none.hits + none.headshots + none.kills, 0) << "a fresh profile has no figures";

    // A completed run: a miss and a headshot on every thug.
    GameStateManager* c = Playing(level);
    ASSERT_NE(c, nullptr);
    Miss();
    KillEveryThug(GetWorld());
    const RunFigures first = RunRecord::instance->GetFigures();
    PlayReal(4.5);
    ASSERT_TRUE(c->levelCompletedScreen->IsActiveInScene());
    Miss();  // behind the end screen: not part of the run any more
    RunRecord::instance->SaveFigures();
    const RunFigures afterOne = LifetimeStats::GetTotals();
    EXPECT_EQ(afterOne.shots, first.shots);
    EXPECT_EQ(afterOne.kills, first.kills);
    EXPECT_EQ(LifetimeStats::CountLevelsCompleted(1), 1);

    // A retry that fails: a citizen shot in the body until he dies (20 damage a shot).
    c->RetryButton();
    Frames(2);  // the reload, then the level's set-up
    c = GameStateManager::instance.Get();
    c->OkButton();
    c->useTimeLimit = false;
    DamageManager* citizen = Citizen(level);
    ASSERT_NE(citizen, nullptr);
    int bodyShots = 0;
    for (; bodyShots < 10 && !citizen->isDead; ++bodyShots) ShootAt(citizen, false);
    PlayReal(3.5);
    ASSERT_TRUE(c->levelFailScreen->IsActiveInScene());

    // The same level completed again, then a run left from the pause screen after two misses.
    c = Playing(level);
    KillEveryThug(GetWorld());
    PlayReal(4.5);
    ASSERT_TRUE(c->levelCompletedScreen->IsActiveInScene());
    c = Playing(level);
    Miss();
    Miss();
    c->PauseGame();
    c->MainMenuButton();
    Frames(2);

    Start();
    const RunFigures total = LifetimeStats::GetTotals();
    EXPECT_EQ(total.shots, first.shots + bodyShots + first.kills + 2);
    EXPECT_EQ(total.hits, first.hits + bodyShots + first.kills);
    EXPECT_EQ(total.headshots, first.headshots + first.kills);
    EXPECT_EQ(total.kills, 2 * first.kills);
    EXPECT_EQ(LifetimeStats::CountLevelsCompleted(1), 1) << "a level completed twice counts once";
    EXPECT_TRUE(LifetimeStats::IsLevelCompleted(1, level));
    EXPECT_EQ(LifetimeStats::CountLevelsCompleted(2), 0);

    // The statistics page, opened from the main menu.
    PlayerPrefsManager::SetTutorials(PlayerPrefsManager::kYes);
    PlayerPrefsManager::SetIsPlayerNameSet(PlayerPrefsManager::kYes);
    PlayerPrefsManager::SetNext(0);
    Load("Menus");
    ASSERT_TRUE(UiSystem::Click(*GetWorld().Find("Canvas/MainMenu/StatisticsButton")));
    Frames(1);
    const std::string p = "Canvas/StatisticsPanel/Panel/";
    ASSERT_TRUE(GetWorld().Find("Canvas/StatisticsPanel")->IsActiveInScene());
    EXPECT_EQ(TextOf(p + "KillsValue"), std::to_string(total.kills));
    EXPECT_EQ(TextOf(p + "HeadshotsValue"), std::to_string(total.headshots));
    EXPECT_EQ(TextOf(p + "ShotsValue"), std::to_string(total.shots));
    EXPECT_EQ(TextOf(p + "HitsValue"), std::to_string(total.hits));
    EXPECT_EQ(TextOf(p + "AccuracyValue"), AccuracyText(total.hits, total.shots));
    EXPECT_EQ(TextOf(p + "StoryOneValue"), "1 / 30");
    EXPECT_EQ(TextOf(p + "StoryTwoValue"), "0 / 14");
    const Selectable* focused = UiSystem::GetFocused();
    EXPECT_TRUE(focused && focused->GetSceneObject().GetPath() == p + "CloseButton") << "Return closes it";
    EXPECT_TRUE(UiSystem::Back());
    Frames(1);
    EXPECT_FALSE(GetWorld().Find("Canvas/StatisticsPanel")->IsActiveInScene()) << "Escape closes it";
    EXPECT_TRUE(GetWorld().Find("Canvas/MainMenu")->IsActiveInScene());
}

TEST(LifetimeLevels, OnlyTheStorysOwnLevelsCount) {
    TempDir dir;
    EngineOptions options;
    options.dataDir = dir.path.string();
    options.echoLog = false;
    Engine engine(options);
    for (const auto& [story, level] : {std::pair{1, 0}, {1, 31}, {2, 15}, {3, 1}, {0, 1}}) LifetimeStats::MarkLevelCompleted(story, level);
    EXPECT_EQ(LifetimeStats::CountLevelsCompleted(1) + LifetimeStats::CountLevelsCompleted(2), 0);
    LifetimeStats::MarkLevelCompleted(1, 30);
    LifetimeStats::MarkLevelCompleted(2, 14);
    LifetimeStats::MarkLevelCompleted(2, 1);
    EXPECT_EQ(LifetimeStats::CountLevelsCompleted(1), 1);
    EXPECT_EQ(LifetimeStats::CountLevelsCompleted(2), 2);
    EXPECT_TRUE(LifetimeStats::IsLevelCompleted(1, 30));
    EXPECT_FALSE(LifetimeStats::IsLevelCompleted(1, 29));
}

}  // namespace
}  // namespace cw::test
