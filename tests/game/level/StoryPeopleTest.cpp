// The people of every level of both stories: each level root has its progress tracker and at least
// one thug; once play begins every thug stands in clear sight of the player's eye at a sniping
// distance, or walks out from behind his cover into it, so a head shot along that line reaches
// him and no one else; killing all of them leaves every citizen alive and the level free to
// complete. Across the stories the trackers'
// reactions, the scripted moments and the people's random looks are all in use.
#include "engine/anim/Animator.h"
#include "engine/anim/PathFollower.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/level/DamageManager.h"
#include "game/combat/EnemyShoot.h"
#include "game/combat/Hit_Body.h"
#include "game/combat/LevelFour.h"
#include "game/combat/RandomBody.h"
#include "game/combat/TyreRotation.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"

#include "tests/game/level/LevelTestEngine.h"

#include <cmath>
#include <regex>

namespace cw::test {
namespace {

// Drives real story levels through the engine and reads the resulting world. A Story row feeds the
// parameterised fixture, whose two tests load levels 1 to its count one after another, press OK on
// the briefing and measure from the player's eye to the thugs. The second fixture loads single
// levels by number and plays them on the clock to check timed events. In both, OK comes before
// anything that depends on play, since the people are checked as they stand once the game runs.
struct Story {
    const char* name;
    int story;
    int levels;
};
// GoogleTest finds this by argument lookup and prints the story's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const Story& s, std::ostream* os) { *os << s.name; }

class StoryPeopleTest : public LevelEngineTest, public ::testing::WithParamInterface<Story> {
protected:
    // Raises the button's event directly, with no pointer input, then runs two frames before the
    // caller looks at the world. The ASSERT leaves only this helper: a missing button is recorded
    // as a failure, but the calling test carries on.
    void PressOk() {
        SceneObject* ok = GetWorld().Find("Canvas/ObjectiveScreen/Panel/OkButton");
        ASSERT_NE(ok, nullptr);
        ok->GetComponent<Button>()->onPress.Raise();
        Frames(2);
    }
    // Suffix 0 marks the head among a person's hit zones. Returns null when there is none, so
    // callers must check.
    static Hit_Body* HeadOf(DamageManager* person) {
        for (Hit_Body* z : person->GetSceneObject().FindAllInChildren<Hit_Body>())
            if (z->Suffix == 0) return z;
        return nullptr;
    }
};

TEST_P(StoryPeopleTest, EveryLevelCanBeWonByHeadShotsOnItsThugsAlone) {
    const Story& s = GetParam();
    // Totals over the whole story, checked only after the last level because no single level needs
    // every feature. The first four count levels, as adding a bool adds 0 or 1; withShootOut
    // counts guns and behindCover counts pairs of a thug and his cover.
    int withCitizens = 0, withAction = 0, withRun = 0, withThrow = 0, withShootOut = 0, behindCover = 0;
    for (int n = 1; n <= s.levels; ++n) {
        SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(n));
        GameStateManager* controller = LoadStory(s.story, n);
        ASSERT_NE(controller, nullptr);
        LevelManager* level = controller->currentActiveLevel.Get();
        ASSERT_NE(level, nullptr);
        SceneObject& root = level->GetSceneObject();
        auto* tracker = root.GetComponent<LevelProgress>();
        ASSERT_NE(tracker, nullptr) << "the level root has no progress tracker";
        // The static instance must have moved on to this level's tracker and not still refer to
        // that of the level loaded in the previous round.
        ASSERT_EQ(LevelProgress::instance.Get(), tracker);
        withAction += tracker->hasAction;
        withRun += tracker->haveToRun;
        withThrow += !root.FindAllInChildren<LevelFour>(true).empty();

        std::vector<DamageManager*> thugs, citizens;
        // Whoever is not a Thug lands among the citizens, police officers included, and so has to
        // survive the level.
        for (DamageManager* d : root.FindAllInChildren<DamageManager>(true)) {
            (d->type == DamageManager::Role::Thug ? thugs : citizens).push_back(d);
            EXPECT_NE(d->GetSceneObject().GetComponent<RandomBody>(), nullptr) << d->GetSceneObject().GetPath();
        }
        ASSERT_FALSE(thugs.empty()) << "a level needs a thug to complete";
        withCitizens += !citizens.empty();
        for (EnemyShoot* gun : root.FindAllInChildren<EnemyShoot>(true)) withShootOut += gun->isPolice && gun->opponent;
        // The environment table says which places have a race track.
        const Json& places = (*Assets::LoadJson("data/Environments.json"))["environments"];
        // The enum's value doubles as the index into the environment table, so the two must keep
        // the same order. A value past the table's end skips the race track check.
        const auto env = static_cast<std::size_t>(level->levelEnvironment);
        if (env < places.size() && places[env].contains("race")) {
            EXPECT_FALSE(root.FindAllInChildren<TyreRotation>().empty()) << "a race track level has its cars";
        }

        PressOk();
        ASSERT_TRUE(GameStateManager::isGameRunning);
        EXPECT_EQ(tracker->currentEnemies.size(), thugs.size()) << "every thug is in play once the briefing is confirmed";
        Camera* eye = Camera::Primary();
        ASSERT_NE(eye, nullptr) << "no player rig at the spawn marker";
        // Taken once and used for every shot of the level. No frames run in the loop below, so a
        // patrolling thug moves only when the test advances him.
        const glm::vec3 from = eye->GetTransform().GetPosition();

        for (DamageManager* thug : thugs) {
            SCOPED_TRACE(thug->GetSceneObject().GetPath());
            Hit_Body* head = HeadOf(thug);
            ASSERT_NE(head, nullptr);
            // A thug standing behind a piece of the level's cover: a shot at his chest stops at it.
            const auto* walk = thug->GetSceneObject().GetComponent<PathFollower>();
            // A thug who is following a path has no fixed place behind cover, so only those
            // standing still are tested against it.
            if (Transform* cover = root.GetTransform().Find("Cover"); cover && !(walk && walk->IsFollowing())) {
                for (int c = 0; c < cover->GetChildCount(); ++c) {
                    const Transform* piece = cover->GetChild(c);
                    const glm::vec3 feet = thug->GetTransform().GetPosition();
                    // Measured on the ground plane, ignoring height. With a piece at x 10, z 4,
                    // feet at 11, 5 are 1.41 away and are tested; feet at 12, 5 are 2.24 away and
                    // are skipped.
                    if (glm::distance(glm::vec2(piece->GetPosition().x, piece->GetPosition().z), glm::vec2(feet.x, feet.z)) > 2.0f)
                        continue;
                    const glm::vec3 chest = feet + glm::vec3(0.0f, 1.3f, 0.0f);
                    RayHitInfo blocked;
                    // The ray ends at the chest, so nothing behind the thug can pass for his
                    // cover. The first object met must be the piece itself; as one ray cannot end
                    // on two objects, a standing thug may have only one piece within 2 m.
                    ASSERT_TRUE(Physics::CastRay(from, chest - from, blocked, glm::distance(from, chest)));
                    EXPECT_EQ(blocked.sceneObject, &piece->GetSceneObject()) << "a body shot passes his cover";
                    ++behindCover;
                }
            }
            RayHitInfo hit;
            // True only if the first thing struck is this thug's head. The head's position is read
            // anew on each call because the walker moves between calls, and the extra metre keeps
            // the ray from stopping short of the head.
            const auto sightLine = [&] {
                const glm::vec3 to = head->GetTransform().GetPosition();
                return Physics::CastRay(from, to - from, hit, glm::distance(from, to) + 1.0f) && hit.sceneObject &&
                       hit.sceneObject->GetComponent<Hit_Body>() == head;
            };
            // One behind a wall walks out into sight along his patrol.
            auto* walker = thug->GetSceneObject().GetComponent<PathFollower>();
            // Sight is tested before each step, so a thug already visible is not moved. The walk
            // ends when he comes into view, when his path ends, or after 200 steps of 0.25, 50 in
            // all; one who never appears then fails the checks below.
            for (int step = 0; !sightLine() && walker && walker->IsFollowing() && step < 200; ++step) walker->Advance(0.25f);
            const glm::vec3 to = head->GetTransform().GetPosition();
            const float distance = glm::distance(from, to);
            EXPECT_GT(distance, 25.0f) << "too close for a sniper";
            EXPECT_LT(distance, 170.0f) << "too far to make out";
            // Cast again, separately from the lambda, so that a failure can name what blocked the
            // line.
            ASSERT_TRUE(Physics::CastRay(from, to - from, hit, distance + 1.0f));
            Hit_Body* struck = hit.sceneObject ? hit.sceneObject->GetComponent<Hit_Body>() : nullptr;
            ASSERT_NE(struck, nullptr) << "the line of sight ends on " << (hit.sceneObject ? hit.sceneObject->GetPath() : "nothing");
            // This must stop the test, since the hit is delivered to whatever zone was struck and
            // would otherwise harm the wrong person.
            ASSERT_EQ(struck->damageManage.Get(), thug) << "someone else stands in the way: " << hit.sceneObject->GetPath();
            EXPECT_EQ(struck->Suffix, 0);
            struck->OnHit(hit);
            EXPECT_TRUE(thug->isDead);
        }
        // No frame has run since the last shot, so each death must reach the tracker within OnHit
        // itself.
        EXPECT_TRUE(tracker->currentEnemies.empty());
        EXPECT_TRUE(tracker->canComplete);
        for (DamageManager* c : citizens) EXPECT_FALSE(c->isDead) << c->GetSceneObject().GetPath();
    }
    // At least two thirds, kept in whole numbers: 30 levels need 20 with citizens (60 >= 60), and
    // 14 need 10 (30 >= 28, while 9 gives 27).
    EXPECT_GE(withCitizens * 3, s.levels * 2) << "most levels have citizens";
    // The totals start from zero for each parameter, so each story needs at least one of every
    // feature by itself.
    EXPECT_GT(withAction, 0);
    EXPECT_GT(withRun, 0);
    EXPECT_GT(withThrow, 0);
    EXPECT_GT(withShootOut, 0);
    EXPECT_GT(behindCover, 0);
}

// The distance a level announces ("Target is ... meter away." and the briefing's "... m away")
// is the mean distance from the player's eye to its thugs as they stand when play begins, to 5 m.
TEST_P(StoryPeopleTest, EveryAnnouncedDistanceIsTheDistanceToTheThugs) {
    const Story& s = GetParam();
    const Json& objectives =
        (*Assets::LoadJson("data/GameData.json"))["fields"][s.story == 1 ? "levelObjectives_StoryOne" : "levelObjectives_StoryTwo"];
    int announced = 0;
    for (int n = 1; n <= s.levels; ++n) {
        SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(n));
        GameStateManager* controller = LoadStory(s.story, n);
        ASSERT_NE(controller, nullptr);
        LevelManager* level = controller->currentActiveLevel.Get();
        ASSERT_NE(level, nullptr);
        // Levels count from 1 and the objectives from 0. The string needs a name of its own
        // because the match results point into it.
        const std::string objective = objectives[std::size_t(n - 1)].get<std::string>();
        std::smatch said;
        // Captures only the digits: "85 m away" leaves "85" in said[1].
        const bool saysDistance = std::regex_search(objective, said, std::regex(R"((\d+) m away)"));
        // Zero means that the level announces no distance, in which case the briefing must not
        // name one either.
        if (level->distance == 0.0f) {
            EXPECT_FALSE(saysDistance) << "the briefing names a distance the level does not announce: " << objective;
            continue;
        }
        ++announced;
        PressOk();
        const glm::vec3 eye = Camera::Primary()->GetTransform().GetPosition();
        float sum = 0.0f;
        int thugs = 0;
        for (DamageManager* d : level->GetSceneObject().FindAllInChildren<DamageManager>(true))
            if (d->type == DamageManager::Role::Thug) {
                // Aims at the chest, 1.3 above the feet, as the distance is to the body and not to
                // the ground under it.
                sum += glm::distance(eye, d->GetTransform().GetPosition() + glm::vec3(0.0f, 1.3f, 0.0f));
                ++thugs;
            }
        ASSERT_GT(thugs, 0);
        // Thugs at 62 and 71 average 66.5, so 65 and 70 both pass and 75 does not. The slack
        // allows for the rounding checked next.
        EXPECT_NEAR(level->distance, sum / float(thugs), 5.0f);
        EXPECT_EQ(std::fmod(level->distance, 5.0f), 0.0f) << "rounded to 5 m";
        if (saysDistance) {
            EXPECT_EQ(std::stof(said[1].str()), level->distance) << objective;
        }
    }
    // Without this the test would pass unnoticed if every level had a distance of zero.
    EXPECT_GT(announced, 0);
}

// The counts must match the levels in each story, as they bound the loops above. The names become
// part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stories, StoryPeopleTest,
                         ::testing::Values(Story{"StoryOne_Levels", 1, 30}, Story{"StoryTwo_Levels", 2, 14}),
                         [](const ::testing::TestParamInfo<Story>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cw::test

namespace cw::test {
namespace {

class StoryMomentsTest : public LevelEngineTest {
protected:
    // Runs a single frame, so that hardly any play time passes before a test starts its own
    // timing.
    void PressOk() {
        GetWorld().Find("Canvas/ObjectiveScreen/Panel/OkButton")->GetComponent<Button>()->onPress.Raise();
        Frames(1);
    }
    // A missing object is reported here, but an object without a DamageManager gives a silent
    // null, so callers assert the result.
    DamageManager* PersonAt(const std::string& path) {
        SceneObject* o = GetWorld().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<DamageManager>() : nullptr;
    }
};

TEST_F(StoryMomentsTest, TheHostageIsThrownWhenThePlayerIsTooSlowButNotOnceTheFirstThrowerIsDead) {
    for (const bool rescue : {false, true}) {
        SCOPED_TRACE(rescue ? "the first thrower shot in time" : "too slow");
        ASSERT_NE(LoadStory(1, 4), nullptr);
        DamageManager* hostage = PersonAt("Level 4/Hostage");
        DamageManager* thrower = PersonAt("Level 4/Thug1");
        ASSERT_TRUE(hostage && thrower);
        // Twice the 15 s countdown, so a clock that ran during the briefing would already have
        // thrown the hostage.
        Play(30.0, 0.05);
        EXPECT_FALSE(hostage->isDead) << "the countdown waits for the briefing to be confirmed";
        PressOk();
        if (rescue) thrower->ApplyDamage(100, 0);
        Play(14.8, 0.05);  // the throw comes 15 s into play
        EXPECT_FALSE(hostage->isDead);
        // Brings play to about 15.8 s, just past the moment of the throw.
        Play(1.0, 0.05);
        EXPECT_EQ(hostage->isDead, !rescue);
        // Losing the hostage bars completion, while stopping the thrower in time leaves it open.
        EXPECT_EQ(LevelProgress::instance->canComplete, rescue);
    }
}

// A hostage level's countdown runs out as the hostage is thrown, not ten seconds after.
TEST_F(StoryMomentsTest, AHostageLevelCountsDownToTheThrow) {
    for (const auto& [story, n] : {std::pair{1, 4}, std::pair{2, 12}}) {
        SCOPED_TRACE("story " + std::to_string(story) + " level " + std::to_string(n));
        GameStateManager* controller = LoadStory(story, n);
        ASSERT_NE(controller, nullptr);
        const LevelManager* level = controller->currentActiveLevel.Get();
        ASSERT_NE(level, nullptr);
        SceneObject* thrower = GetWorld().Find("Level " + std::to_string(n) + "/Thug1/HostageThrow");
        ASSERT_NE(thrower, nullptr);
        const Animator* countdown = thrower->GetComponent<Animator>();
        ASSERT_NE(countdown, nullptr);
        // Stays negative if no state has a "Push" event, which the assertion after the loop
        // catches.
        float throwAt = -1.0f;
        for (const auto& state : countdown->states)
            for (const auto& event : state.events)
                if (event.handler == "Push") throwAt = event.time;
        ASSERT_GT(throwAt, 0.0f) << "no throw on the countdown";
        EXPECT_TRUE(level->useTime);
        // The clock shown to the player must equal the time of the event: a throw at 15 s needs 0
        // minutes and 15 seconds.
        EXPECT_FLOAT_EQ(level->minutes * 60.0f + level->seconds, throwAt);
    }
}

// After OK the first level's only thug is in front of the player, not behind him.
TEST_F(StoryMomentsTest, TheFirstLevelsThugStandsWhereThePlayerFaces) {
    ASSERT_NE(LoadStory(1, 1), nullptr);
    PressOk();
    Frames(2);
    Camera* eye = Camera::Primary();
    ASSERT_NE(eye, nullptr);
    DamageManager* thug = PersonAt("Level 1/Thug1");
    ASSERT_NE(thug, nullptr);
    // The whole angle, the look down from the high spawn included, to his chest.
    const glm::vec3 facing = eye->GetTransform().Forward();
    const glm::vec3 chest = thug->GetTransform().GetPosition() + glm::vec3(0.0f, 1.3f, 0.0f);
    const glm::vec3 to = glm::normalize(chest - eye->GetTransform().GetPosition());
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
    // hence the clamp. A dot product of 0.9 is about 26 degrees and passes; 0.85 is about 32 and
    // fails.
    EXPECT_LT(glm::degrees(std::acos(std::clamp(glm::dot(facing, to), -1.0f, 1.0f))), 30.0f);
}

TEST_F(StoryMomentsTest, TheShootOutStartsWithPlayAndTheOfficerFallsWhenHisBarRunsOut) {
    ASSERT_NE(LoadStory(1, 7), nullptr);
    SceneObject* bar = GetWorld().Find("Level 7/ShootOut/PoliceHud/Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsActiveInScene()) << "hidden through the briefing";
    PressOk();
    EXPECT_TRUE(bar->IsActiveInScene());
    // Held weakly: a dead officer is gone a second after his death.
    const Ref<DamageManager> officer = PersonAt("Level 7/ShootOut/Police");
    ASSERT_TRUE(officer);
    EXPECT_EQ(officer->type, DamageManager::Role::Citizen) << "the player must spare the officer too";
    auto* slider = bar->GetComponent<Slider>();
    // Long enough for the bar to drop visibly, yet too short to empty it, so the officer must
    // still be alive.
    Play(10.0, 0.05);
    EXPECT_LT(slider->GetValue(), 0.9f);
    EXPECT_FALSE(officer->isDead);
    // Real time: the officer's death fails the level, and the failure screen all but stops the clock.
    PlayReal(60.0, 0.05);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    // The weak reference turns false once the officer's object is gone, so his death is read from
    // that and not from isDead.
    EXPECT_FALSE(officer) << "the empty bar's binding kills the officer";
    bool body = false;
    // The body is a separate object, looked for by name across the whole world because the
    // officer's own object no longer exists.
    GetWorld().ForEachObject([&](SceneObject& o) { body = body || o.GetName() == "DeadPolice"; });
    EXPECT_TRUE(body);
}

}  // namespace
}  // namespace cw::test
