// Hits, damage and death on the game's own people: how many hits of each zone kill, the head-shot
// flag and its order, what a citizen's or a thug's death reports, the dead body and its lifetime,
// targets with no health, zones with no target, the impact effect's stickiness and the hit sound.
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ImpactEffect.h"
#include "game/combat/AS_SoundOnHit.h"
#include "game/profile/PlayerPrefsManager.h"

#include "tests/game/combat/CombatTestLevel.h"

namespace cw::test {
namespace {

using Ending = RecordingController::Ending;

// One row of the zone test. The zone string must equal the name of the zone's scene object,
// because Zone compares it exactly. hitsToKill includes the killing hit itself.
struct KillCase {
    const char* zone;
    int hitsToKill;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// KillCase. Without it a failure would print the row as raw bytes.
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.zone; }

class ZoneKillTest : public CombatLevelTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(ZoneKillTest, ThePersonDiesOnTheHitThatTakesItsLastHealth) {
    DamageManager* thug = Person("Thug");
    Frames(1);
    Hit_Body* zone = Zone(thug, GetParam().zone);
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(zone->damageManage.Get(), thug) << "the zone finds its person among its parents";
    // Fires the hits that must be survived, one fewer than hitsToKill. For UpperArm with 2 the
    // body runs once; for Head with 1 it is skipped and the shot after the loop is the first.
    for (int i = 1; i < GetParam().hitsToKill; ++i) {
        Shoot(zone);
        EXPECT_FALSE(thug->isDead) << "dead after hit " << i;
    }
    EXPECT_TRUE(controller->endings.empty());
    Shoot(zone);
    EXPECT_TRUE(thug->isDead);
    EXPECT_FALSE(thug->GetSceneObject().IsActiveFlag()) << "hidden at once, so it catches no more shots";
    // The whole list is compared, so a second report of the same death would fail here as surely
    // as a missing one.
    EXPECT_EQ(controller->endings, (std::vector<Ending>{{"completed", 4.0f}})) << "the only thug was the last";
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneKillTest,
                         // A head or torso hit kills; an arm or a leg wounds, and the second such hit kills.
                         ::testing::Values(KillCase{"Head", 1}, KillCase{"Torso", 1}, KillCase{"UpperArm", 2}, KillCase{"Leg", 2}),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.zone); });

TEST_F(CombatLevelTest, TheDeadBodyTakesThePlaceOfThePersonForAMinute) {
    DamageManager* thug = Person("Thug", glm::vec3(3, 0, 7));
    Frames(1);
    Shoot(Zone(thug, "Head"));
    SceneObject* body = FindNamed("DeadThug");
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(glm::distance(body->GetTransform().GetPosition(), glm::vec3(3, 0, 7)), 0.0f, 1e-4f);
    // The times add up from the death: 1.05 s removes the person, 1.05 + 58.5 = 59.55 s still
    // finds the body, and one more second, at 60.55 s, finds it gone. FindNamed matches whole
    // names, so DeadThug is not mistaken for Thug.
    Play(1.05);
    EXPECT_EQ(FindNamed("Thug"), nullptr) << "the person is gone a second after its death";
    Play(58.5, 0.05);
    EXPECT_NE(FindNamed("DeadThug"), nullptr);
    Play(1.0, 0.05);
    EXPECT_EQ(FindNamed("DeadThug"), nullptr) << "the body lasts DeadBodyLifeTime";
}

TEST_F(CombatLevelTest, TheHeadShotFlagIsWrittenAfterTheDamageAndFollowsTheLastHit) {
    DamageManager* thug = Person("Thug");
    thug->hp = 220;  // head, body, head: the third hit kills
    Frames(1);
    Shoot(Zone(thug, "Head"));
    EXPECT_TRUE(thug->isHeadShot);
    Shoot(Zone(thug, "Torso"));
    EXPECT_FALSE(thug->isHeadShot) << "a hit on another zone clears it";

    // The killing head shot: its death is reported while the flag still holds the last hit.
    bool flagAtDeath = true;
    // The callback runs inside the controller's Record, while Shoot is still on the stack, so it
    // sees the flag as it stands at the moment of death. flagAtDeath starts as true so that a
    // callback that never ran would fail the check below.
    controller->onEnding = [&] { flagAtDeath = thug->isHeadShot; };
    Shoot(Zone(thug, "Head"));
    ASSERT_EQ(controller->endings.size(), 1u);
    EXPECT_FALSE(flagAtDeath);
    // The person is still in the world here, since its object goes about a second after the death,
    // so the pointer may be read without playing a frame.
    EXPECT_TRUE(thug->isHeadShot);
}

TEST_F(CombatLevelTest, ACitizenHitButAliveFailsNothingAndKilledFailsTheLevel) {
    // A living thug stays in the level throughout, so the one ending recorded can come from the
    // citizen's death and not from the enemies running out.
    Person("Thug", glm::vec3(5, 0, 0));
    DamageManager* citizen = Person("Citizen");
    Frames(1);
    Shoot(Zone(citizen, "UpperArm"));  // a wound
    EXPECT_EQ(citizen->hp, 50);
    EXPECT_TRUE(controller->endings.empty());
    Shoot(Zone(citizen, "Head"));
    EXPECT_EQ(controller->endings, (std::vector<Ending>{{"failed", 3.2f}}));
    EXPECT_EQ(PlayerPrefsManager::GetTotalEnemyKilled(), 0) << "a citizen is no enemy kill";
}

TEST_F(CombatLevelTest, TheLastThugCompletesTheLevelWhileCitizensLive) {
    DamageManager* a = Person("Thug", glm::vec3(-4, 0, 0));
    DamageManager* b = Person("Thug", glm::vec3(4, 0, 0));
    Person("Citizen");
    Frames(1);
    // The two lists are checked after the first frame and before any shot. They show that the
    // completion below waits for the second thug, while the citizen is still counted among the
    // living.
    EXPECT_EQ(progress->currentEnemies.size(), 2u);
    EXPECT_EQ(progress->currentCivilians.size(), 1u);
    Shoot(Zone(a, "Head"));
    EXPECT_TRUE(controller->endings.empty());
    Shoot(Zone(b, "Head"));
    EXPECT_EQ(controller->endings, (std::vector<Ending>{{"completed", 4.0f}}));
}

TEST_F(CombatLevelTest, ATargetWithNoHealthDiesAtTheFirstHitAndEveryLaterCallKillsItAgain) {
    DamageManager* thug = Person("Thug");
    thug->hp = 0;
    Frames(1);
    // Damage is applied directly, without a zone, so the return value can be read: true means this
    // call killed. Each killing call goes through the whole death again, which is why two calls
    // give two counted kills and two bodies.
    EXPECT_TRUE(thug->ApplyDamage(1, 3));
    EXPECT_TRUE(thug->isDead);
    EXPECT_TRUE(thug->ApplyDamage(1, 3)) << "a dead target dies again";
    EXPECT_EQ(PlayerPrefsManager::GetTotalEnemyKilled(), 2);
    EXPECT_EQ(Count("DeadThug"), 2);
    // Damage that leaves health lowers it and kills nothing.
    DamageManager* other = Person("Thug");
    // A thug starts with 100 health, so 99 damage leaves 1 and the call returns false.
    EXPECT_FALSE(other->ApplyDamage(99, 1));
    EXPECT_EQ(other->hp, 1);
}

TEST_F(CombatLevelTest, AZoneWithoutATargetOnlyShowsTheImpactAndPlaysTheSound) {
    SceneObject* wall = GetWorld().CreateObject("Wall");
    auto* zone = wall->AddComponent<Hit_Body>();
    zone->ParticleHit = Prefab{"prefabs/BloodHit.json"};
    zone->Sounds = {ClipRef{"impact"}};
    Frames(1);
    Shoot(zone);
    // ParticleSticky is left at its default here, and finding the effect as a child of the wall
    // shows that the default attaches it.
    EXPECT_NE(wall->GetTransform().Find("FX"), nullptr);
    ASSERT_EQ(Count("SoundHit"), 1);
    Frames(2);
    EXPECT_EQ(Played("impact"), 1);
    Play(3.05);
    EXPECT_EQ(Count("SoundHit"), 0) << "the sound object goes after 3 s";
}

TEST_F(CombatLevelTest, AStickyImpactMovesWithTheZoneAndALooseOneStaysWhereItStruck) {
    for (const bool sticky : {true, false}) {
        SCOPED_TRACE(sticky ? "sticky" : "loose");
        SceneObject* target = GetWorld().CreateObject("Target");
        auto* zone = target->AddComponent<Hit_Body>();
        zone->ParticleHit = Prefab{"prefabs/BloodHit.json"};
        zone->ParticleSticky = sticky;
        zone->ParticleLifeTime = 0.3f;
        Frames(1);
        Shoot(zone);
        // The two kinds are found in different ways: a sticky impact is a child of the target
        // named FX, while a loose one keeps its prefab's name and is searched for in the whole
        // world.
        SceneObject* fx = sticky ? &target->GetTransform().Find("FX")->GetSceneObject() : FindNamed("BloodHit");
        ASSERT_NE(fx, nullptr);
        const glm::vec3 struck = fx->GetTransform().GetPosition();
        auto* effect = fx->GetComponent<ImpactEffect>();
        ASSERT_NE(effect, nullptr);
        EXPECT_NEAR(glm::distance(effect->normal, glm::vec3(0, 0, 1)), 0.0f, 1e-5f) << "the burst leaves along the normal";
        EXPECT_NEAR(glm::distance(fx->GetTransform().Forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
        // Moving the target by 2 along x tells the kinds apart. The sticky effect must be at
        // struck + 2, the loose one still at struck.
        target->GetTransform().SetPosition(target->GetTransform().GetPosition() + glm::vec3(2, 0, 0));
        const glm::vec3 now = fx->GetTransform().GetPosition();
        EXPECT_NEAR(glm::distance(now, struck + glm::vec3(sticky ? 2.0f : 0.0f, 0, 0)), 0.0f, 1e-4f);
        Play(0.35);
        EXPECT_EQ(Count(sticky ? "FX" : "BloodHit"), 0) << "gone after ParticleLifeTime";
        // The target goes before the next round, so nothing of the sticky case can be found by
        // name in the loose one.
        Destroy(target);
        Frames(1);
    }
}

TEST_F(CombatLevelTest, TheHitSoundIsPositionalAndSlowsWithTheGameButNotBelowHalfSpeed) {
    SceneObject* o = GetWorld().CreateObject("SoundHit");
    auto* sound = o->AddComponent<AS_SoundOnHit>();
    auto* source = o->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr) << "it brings the audio source it needs";
    sound->Sounds = {ClipRef{"hit_body"}, ClipRef{"hit_head"}};
    // The pitch follows the time scale with a floor of 0.5: a scale of 0.2 gives 0.5, and 0.8
    // gives 0.8. The scale is static state, so the test puts it back to 1 at its end.
    Time::SetTimeScale(0.2f);
    Frames(1);
    EXPECT_FLOAT_EQ(source->positionalMix, 1.0f);
    EXPECT_FLOAT_EQ(source->pitch, 0.5f);
    // One of the two clips is picked, and which one is not fixed, so the test checks the sum of
    // both counts.
    EXPECT_EQ(Played("hit_body") + Played("hit_head"), 1);
    Time::SetTimeScale(0.8f);
    Frames(1);
    EXPECT_FLOAT_EQ(source->pitch, 0.8f);
    Time::SetTimeScale(1.0f);
}

TEST_F(CombatLevelTest, OnLevelFailAsksTheControllerForAFailureWithItsDelay) {
    DamageManager* thug = Person("Thug");
    // No frame is played before the check, so the request has to reach the controller within the
    // call itself, with the whole number 2 arriving as a delay of 2.0 s.
    thug->OnLevelFail(2);
    EXPECT_EQ(controller->endings, (std::vector<Ending>{{"failed", 2.0f}}));
}

}  // namespace
}  // namespace cw::test
