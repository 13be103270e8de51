// A wound that does not kill: the jolt away from the side struck and back, the limp of a walker
// and the lean of a person standing; a killing hit shows none of it.
#include "engine/anim/PathFollower.h"
#include "game/combat/PersonPose.h"
#include "game/combat/WoundReaction.h"

#include "tests/game/combat/CombatTestLevel.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace cw::test {
namespace {

// Uses ADD_FAILURE because the ASSERT macros only work in functions that return void. The test is
// marked as failed, but the caller still receives null.
Hit_Body* ZoneNumbered(DamageManager* person, int suffix) {
    for (Hit_Body* z : person->GetSceneObject().FindAllInChildren<Hit_Body>(true))
        if (z->Suffix == suffix) return z;
    ADD_FAILURE() << "no zone " << suffix;
    return nullptr;
}

// Degrees the body's hip joint leans toward the person's right (+) or left (-).
float SideLean(DamageManager* person) {
    // Turns the straight-up vector by the body's local rotation, so the person's own heading plays
    // no part. Its x is the sine of the lean: 0.17 is about 10 degrees to the right.
    SceneObject* body = person->GetSceneObject().GetComponent<PersonPose>()->body.Get();
    const glm::vec3 up = body->GetTransform().GetLocalRotation() * glm::vec3(0, 1, 0);
    return glm::degrees(std::asin(std::clamp(up.x, -1.0f, 1.0f)));
}

struct HitCase {
    const char* name;
    // Matched against Hit_Body::Suffix by ZoneNumbered.
    int zone;
    bool survives;
    // -1 is left and 1 is right; the killing cases leave it at 0 and return before it is used.
    int side;  // the side struck: the body jolts and then leans the other way
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class WoundHitTest : public CombatLevelTest, public ::testing::WithParamInterface<HitCase> {};

// Samples the body at three moments: before the shot, during the jolt and after it has settled. A
// killing hit takes the early return, since there is no stance left to measure.
TEST_P(WoundHitTest, ALimbHitJoltsTheBodyAwayAndBackAndAKillShowsNothing) {
    const HitCase& c = GetParam();
    DamageManager* thug = Person("Thug");
    Frames(2);
    auto* wound = thug->GetSceneObject().GetComponent<WoundReaction>();
    ASSERT_NE(wound, nullptr) << "the people's prefab carries the reaction";
    EXPECT_NEAR(SideLean(thug), 0.0f, 0.5f) << "unhurt, the body stands straight";
    CombatLevelTest::Shoot(ZoneNumbered(thug, c.zone));
    if (!c.survives) {
        Frames(3);
        EXPECT_TRUE(thug->isDead);
        EXPECT_FALSE(wound->isWounded) << "a killing hit does not flinch";
        EXPECT_NE(FindNamed("DeadThug"), nullptr) << "the dead body takes over";
        return;
    }
    Play(0.08);
    EXPECT_TRUE(wound->IsFlinching());
    EXPECT_EQ(wound->woundedSide, c.side);
    // The sign makes one check serve both sides. For the left leg (-1) the lean itself must exceed
    // 10; for the right arm (1) it must be below -10.
    EXPECT_GT(-c.side * SideLean(thug), 10.0f) << "jolted away from the side struck";
    Play(0.5);
    EXPECT_FALSE(wound->IsFlinching()) << "settled within half a second";
    const float stance = -c.side * SideLean(thug);
    // Together the bounds demand a lasting lean that stays clearly smaller than the jolt's 10
    // degrees.
    EXPECT_GT(stance, 2.0f) << "standing, he keeps his weight off the hurt side";
    EXPECT_LT(stance, 9.0f) << "only a slight lean once the jolt is over";
    EXPECT_FALSE(thug->isDead);
}

INSTANTIATE_TEST_SUITE_P(Zones, WoundHitTest,
                         ::testing::Values(HitCase{"LeftLeg", 4, true, -1}, HitCase{"RightArm", 3, true, 1},
                                           HitCase{"Head", 0, false, 0}, HitCase{"Torso", 1, false, 0}),
                         [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(CombatLevelTest, AWalkerShotInTheLegLimpsAtAboutHalfSpeedWithAHitchEachStep) {
    // Two thugs on the same straight patrol, side by side; one takes a leg wound.
    const auto walker = [&](float x) {
        DamageManager* thug = Person("Thug", glm::vec3(x, 0, 0));
        auto* path = thug->GetSceneObject().GetComponent<PathFollower>();
        // At 1.5 m/s neither thug comes near the end of 200 m during the test, so no turn or stop
        // spoils the distances.
        path->points = {glm::vec3(x, 0, 0), glm::vec3(x, 0, 200)};
        path->speed = 1.5f;
        path->StartFollowing();
        return thug;
    };
    DamageManager* hurt = walker(0.0f);
    DamageManager* sound = walker(3.0f);
    Play(1.0);
    CombatLevelTest::Shoot(ZoneNumbered(hurt, 5));
    Frames(1);
    // Taken after the shot, so the second walked unhurt does not count towards the comparison.
    const glm::vec3 hurtFrom = hurt->GetTransform().GetPosition();
    const glm::vec3 soundFrom = sound->GetTransform().GetPosition();
    // The starting values lie beyond any real sample, so the first frame replaces them all.
    float slowest = 1e9f, fastest = 0.0f, lowest = 1e9f, highest = -1e9f;
    SceneObject* body = hurt->GetSceneObject().GetComponent<PersonPose>()->body.Get();
    for (int i = 0; i < 600; ++i) {
        const glm::vec3 before = hurt->GetTransform().GetPosition();
        Frames(1);
        // Frames are equally long, so the distance covered in each one stands for the speed at
        // that moment.
        const float step = glm::distance(hurt->GetTransform().GetPosition(), before);
        slowest = std::min(slowest, step);
        fastest = std::max(fastest, step);
        // The local height leaves out the person's own movement and shows only the dip of the
        // body.
        lowest = std::min(lowest, body->GetTransform().GetLocalPosition().y);
        highest = std::max(highest, body->GetTransform().GetLocalPosition().y);
    }
    const float hurtWent = glm::distance(hurt->GetTransform().GetPosition(), hurtFrom);
    const float soundWent = glm::distance(sound->GetTransform().GetPosition(), soundFrom);
    // The unhurt thug is the yardstick: 9 m is six seconds at 1.5 m/s. The hurt one must then
    // cover between about 3.15 and 5.4 m.
    EXPECT_NEAR(soundWent, 9.0f, 0.1f);
    EXPECT_GT(hurtWent, 0.35f * soundWent);
    EXPECT_LT(hurtWent, 0.6f * soundWent) << "about half the ground in the same time";
    // A limp that merely slowed the walk evenly would pass the distance checks but fail here.
    EXPECT_GT(fastest, 1.5f * slowest) << "uneven: slowed each time the hurt leg takes the weight";
    EXPECT_GT(highest - lowest, 0.03f) << "the body dips on the hurt leg's step";
    EXPECT_FALSE(hurt->isDead);
}

}  // namespace
}  // namespace cw::test
