// The progress tracker's rules: the last thug completes, a blocked level does not, any citizen
// fails, the lifetime kill count, the "Action" reaction on every death and the one-time run.
#include "engine/anim/Animator.h"
#include "engine/anim/PathFollower.h"
#include "game/profile/PlayerPrefsManager.h"

#include "tests/game/combat/CombatTestLevel.h"

#include <algorithm>

namespace cw::test {
namespace {

using Ending = RecordingController::Ending;

// Kills people in a small level through ApplyDamage and checks what the progress tracker does
// about it. Each test places its people, runs one frame, then deals damage and reads three
// results: the tracker's own fields, the endings recorded by the controller and the stored
// lifetime kill count. Flags such as hasAction are set on the tracker before the death they should
// affect.
class LevelProgressTest : public CombatLevelTest {
protected:
    // `count` thugs standing apart, each with a patrol of its own.
    std::vector<DamageManager*> Thugs(int count) {
        std::vector<DamageManager*> out;
        for (int i = 0; i < count; ++i) {
            DamageManager* d = Person("Thug", glm::vec3(4.0f * float(i), 0, 0));
            // Two points give the thug a path to follow: thug 2 stands at x = 8 and would walk
            // from z = 0 to z = 10.
            d->GetSceneObject().GetComponent<PathFollower>()->points = {glm::vec3(4.0f * float(i), 0, 0), glm::vec3(4.0f * float(i), 0, 10)};
            out.push_back(d);
        }
        return out;
    }
    static bool Walking(DamageManager* d) { return d->GetSceneObject().GetComponent<PathFollower>()->IsFollowing(); }
    // Counts entries in the trigger history, not the current state, so a second "Action" on the
    // same thug still shows.
    static long Actions(DamageManager* d) {
        const auto& history = d->GetSceneObject().GetComponent<Animator>()->GetTriggerHistory();
        return std::count(history.begin(), history.end(), "Action");
    }
};

TEST_F(LevelProgressTest, OnlyTheLastOfThreeThugsCompletesTheLevelAndEveryDeathCounts) {
    auto thugs = Thugs(3);
    Frames(1);
    thugs[0]->ApplyDamage(100, 0);
    thugs[1]->ApplyDamage(100, 0);
    EXPECT_EQ(progress->currentEnemies.size(), 1u);
    EXPECT_TRUE(controller->endings.empty());
    EXPECT_EQ(PlayerPrefsManager::GetTotalEnemyKilled(), 2);
    thugs[2]->ApplyDamage(100, 0);
    // Comparing the whole vector also proves that exactly one ending was recorded.
    EXPECT_EQ(controller->endings, (std::vector<Ending>{{"completed", 4.0f}}));
    EXPECT_EQ(PlayerPrefsManager::GetTotalEnemyKilled(), 3);
}

TEST_F(LevelProgressTest, ABlockedLevelDoesNotCompleteButStillCountsTheKill) {
    auto thugs = Thugs(1);
    Frames(1);
    progress->canComplete = false;
    thugs[0]->ApplyDamage(100, 0);
    EXPECT_TRUE(controller->endings.empty());
    EXPECT_EQ(PlayerPrefsManager::GetTotalEnemyKilled(), 1);
}

TEST_F(LevelProgressTest, ADeathOfSomeoneNotListedStillCountsAndChecksCompletion) {
    Frames(1);
    SceneObject* stranger = GetWorld().CreateObject("Stranger");
    // Calls the tracker directly with an object that was not among the level's enemies, so there
    // is nothing to take off the list.
    progress->EnemyDead(stranger);
    EXPECT_EQ(PlayerPrefsManager::GetTotalEnemyKilled(), 1);
    EXPECT_EQ(controller->endings, (std::vector<Ending>{{"completed", 4.0f}})) << "the list is empty after it";
}

TEST_F(LevelProgressTest, ACitizensDeathFailsTheLevelWhileThugsLive) {
    Thugs(2);
    DamageManager* citizen = Person("Citizen", glm::vec3(0, 0, 5));
    Frames(1);
    citizen->ApplyDamage(100, 1);
    EXPECT_EQ(controller->endings, (std::vector<Ending>{{"failed", 3.2f}}));
    // Both thugs remain listed: a citizen's death leaves the enemy list as it was.
    EXPECT_EQ(progress->currentEnemies.size(), 2u);
}

TEST_F(LevelProgressTest, WithActionEveryDeathAlarmsEachRemainingThug) {
    progress->hasAction = true;
    auto thugs = Thugs(3);
    Frames(1);
    thugs[0]->ApplyDamage(100, 0);
    EXPECT_EQ(Actions(thugs[1]), 1);
    EXPECT_EQ(Actions(thugs[2]), 1);
    thugs[1]->ApplyDamage(100, 0);
    EXPECT_EQ(Actions(thugs[2]), 2) << "once per death";
    // The trigger is recorded at once, but the state is read after a frame so the animator can act
    // on it.
    Frames(1);
    EXPECT_EQ(thugs[2]->GetSceneObject().GetComponent<Animator>()->GetCurrentStateName(), "Action");
}

TEST_F(LevelProgressTest, HaveToRunSendsTheOthersRunningOnlyAtTheFirstDeath) {
    progress->haveToRun = true;
    auto thugs = Thugs(4);
    Frames(1);
    progress->StartLevel();
    for (DamageManager* d : thugs) EXPECT_FALSE(Walking(d)) << "StartLevel leaves a running level alone";

    thugs[0]->ApplyDamage(100, 0);
    EXPECT_TRUE(progress->runCheck);
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(Walking(thugs[std::size_t(i)])) << "thug " << i;
    // Stopped by hand so that a restart would show; left walking, thug 1 would look the same
    // whether or not the second death started it again.
    thugs[1]->GetSceneObject().GetComponent<PathFollower>()->StopFollowing();
    thugs[2]->ApplyDamage(100, 0);
    EXPECT_FALSE(Walking(thugs[1])) << "the second death starts nothing new";
}

TEST_F(LevelProgressTest, StartLevelStartsTheThugsAndCitizensThatHaveAPath) {
    auto thugs = Thugs(2);
    DamageManager* walker = Person("Citizen", glm::vec3(0, 0, 5));
    walker->GetSceneObject().GetComponent<PathFollower>()->points = {glm::vec3(0, 0, 5), glm::vec3(6, 0, 5)};
    DamageManager* stander = Person("Citizen", glm::vec3(0, 0, -5));
    Frames(1);
    progress->StartLevel();
    EXPECT_TRUE(Walking(thugs[0]));
    EXPECT_TRUE(Walking(thugs[1]));
    EXPECT_TRUE(Walking(walker));
    EXPECT_FALSE(Walking(stander)) << "a person with no points stands";
    // The log proves the person without points was skipped, not asked to walk and refused.
    EXPECT_FALSE(Logged("StartFollowing with no points"));
    // A dying walker stops where it falls.
    thugs[0]->ApplyDamage(100, 0);
    EXPECT_FALSE(Walking(thugs[0]));
}

}  // namespace
}  // namespace cw::test
