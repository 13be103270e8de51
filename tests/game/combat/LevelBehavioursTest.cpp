// The scripted moments of single levels: the hostage throw, the police shoot-out's gunfire and
// health bar, the turning lookout, the spinning wheel and the people's random looks.
#include "engine/anim/Animator.h"
#include "engine/anim/PathFollower.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/combat/EnemyShoot.h"
#include "game/combat/HealthBarWatch.h"
#include "game/combat/LevelFour.h"
#include "game/combat/RandomBody.h"
#include "game/combat/SCLevel01.h"
#include "game/combat/TyreRotation.h"

#include "tests/game/combat/CombatTestLevel.h"

#include <set>
#include <utility>

namespace cw::test {
namespace {

using Ending = RecordingController::Ending;

// =============================================================================================
// LevelFour
// =============================================================================================

class HostageThrowTest : public CombatLevelTest {
protected:
    // Health is set and the script's references filled before the first frame runs, so each test
    // starts from a scene that has already had one update when it calls Push.
    void Build(int hostageHealth) {
        thug = Person("Thug", glm::vec3(-3, 0, 0));
        thug2 = Person("Thug", glm::vec3(3, 0, 0));
        hostage = Person("Citizen");
        hostage->hp = hostageHealth;
        throwScript = GetWorld().CreateObject("HostageThrow")->AddComponent<LevelFour>();
        throwScript->thug = thug;
        throwScript->thug2 = thug2;
        throwScript->citizen = hostage;
        Frames(1);
    }
    // Searches the whole trigger history rather than the current state, so a throw still counts if
    // the animator has since been given another trigger.
    static bool Threw(DamageManager* d) {
        const auto& h = d->GetSceneObject().GetComponent<Animator>()->GetTriggerHistory();
        return std::find(h.begin(), h.end(), "Throw") != h.end();
    }
    DamageManager *thug = nullptr, *thug2 = nullptr, *hostage = nullptr;
    LevelFour* throwScript = nullptr;
};

TEST_F(HostageThrowTest, TheThrowBlocksCompletionAndKillsTheHostageHalfASecondLater) {
    Build(100);
    throwScript->Push();
    EXPECT_TRUE(throwScript->check);
    EXPECT_FALSE(progress->canComplete);
    EXPECT_TRUE(Threw(thug));
    EXPECT_TRUE(Threw(thug2));
    // The two waits bracket the half second: the hostage is still alive at 0.45 s and dead by 0.55
    // s.
    Play(0.45);
    EXPECT_FALSE(hostage->isDead);
    Play(0.1);
    EXPECT_TRUE(hostage->isDead);
    // Comparing the whole list also proves that the death was reported once and that no other
    // ending came with it.
    EXPECT_EQ(controller->endings, (std::vector<Ending>{{"failed", 3.2f}}));
    // Killing the thugs afterwards completes nothing.
    thug->ApplyDamage(100, 0);
    thug2->ApplyDamage(100, 0);
    EXPECT_EQ(controller->endings.size(), 1u);
}

TEST_F(HostageThrowTest, ASecondPushIsIgnoredAndAToughHostageSurvives) {
    Build(150);
    // One throw leaves 150 - 100 = 50 health. If the second push counted as well, the hostage
    // would be at -50 and dead.
    throwScript->Push();
    throwScript->Push();
    Play(1.0);
    EXPECT_FALSE(hostage->isDead);
    EXPECT_EQ(hostage->hp, 50) << "thrown once, with 100 damage";
    EXPECT_TRUE(controller->endings.empty());
}

TEST_F(HostageThrowTest, AThrowerShotInMidThrowHasAlreadyLetGo) {
    Build(100);
    throwScript->Push();
    thug->ApplyDamage(100, 0);
    // Hidden well before the half second is up, so the pending damage must not depend on the
    // script's own object staying shown.
    throwScript->GetSceneObject().SetShown(false);  // where the countdown rides on the thrower
    Play(0.6);
    EXPECT_TRUE(hostage->isDead);
}

TEST_F(HostageThrowTest, ASingleThrowerIsEnough) {
    Build(100);
    // Emptied after Build has wired both throwers, so Push meets a reference to nobody. The
    // hostage's 100 health still goes in a single throw.
    throwScript->thug2.Reset();
    throwScript->Push();
    Play(0.6);
    EXPECT_TRUE(hostage->isDead);
}

// =============================================================================================
// EnemyShoot and the health bar
// =============================================================================================

class ShootOutTest : public CombatLevelTest {
protected:
    // Makes a thug with his gun wired to a new full bar, all before any frame runs. The fixture's
    // bar is replaced on each call, so it belongs to the shooter made last.
    EnemyShoot* Shooter(bool police, bool flash) {
        DamageManager* d = Person("Thug");
        auto* gun = d->GetSceneObject().GetComponent<EnemyShoot>();
        gun->isPolice = police;
        // An empty prefab stands for a gun without a muzzle flash; the sound and the bar are then
        // checked separately.
        if (!flash) gun->ShootFX = Prefab{};
        bar = GetWorld().CreateObject("Bar")->AddComponent<Slider>();
        bar->SetValue(1.0f);
        gun->opponent = bar;
        return gun;
    }
    Slider* bar = nullptr;
};

TEST_F(ShootOutTest, APoliceShooterFiresFromOneAndAHalfSecondsOnEveryOneToTwoSeconds) {
    // A fixed seed makes the random gaps between shots repeat from run to run.
    Random::Seed(7);
    EnemyShoot* gun = Shooter(true, true);
    Frames(1);
    // Stops just short of the first shot at 1.5 s; the next 0.1 s carries the clock past it.
    Play(1.45);
    EXPECT_EQ(Played("pistol"), 0);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
    Play(0.1);
    EXPECT_EQ(Played("pistol"), 1);
    EXPECT_NEAR(bar->GetValue(), 1.0f - gun->damageToPolice, 1e-5f);
    EXPECT_NE(FindNamed("MuzzleFlash"), nullptr);
    // This ends about 6.05 s after the first shot. Gaps of two seconds fit three more shots into
    // that, and gaps of one second fit six, which gives the two bounds below.
    Play(6.0);
    const int shots = Played("pistol");
    EXPECT_GE(shots, 1 + 3) << "at most two seconds apart";
    EXPECT_LE(shots, 1 + 6) << "at least a second apart";
    // The bar stops at zero, so the expected value is floored too in case the shots add up to more
    // than a full bar.
    EXPECT_NEAR(bar->GetValue(), std::max(0.0f, 1.0f - float(shots) * gun->damageToPolice), 1e-4f);
}

TEST_F(ShootOutTest, WithoutAFlashTheGunshotSoundsButTheBarKeepsItsValue) {
    Shooter(true, false);
    Frames(1);
    // Even with the longest gap the second shot falls at 1.5 + 2 = 3.5 s, so four seconds must
    // hold two.
    Play(4.0);
    EXPECT_GE(Played("pistol"), 2);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
}

TEST_F(ShootOutTest, AThugOutsideTheShootOutNeverFires) {
    // The flash and the bar are both in place, so the police flag is the only thing that can keep
    // this gun silent.
    Shooter(false, true);
    Frames(1);
    Play(5.0);
    EXPECT_EQ(Played("pistol"), 0);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
}

TEST_F(ShootOutTest, AnEmptyHealthBarRaisesItsEventOnce) {
    bar = GetWorld().CreateObject("Bar")->AddComponent<Slider>();
    bar->SetValue(1.0f);
    auto* watch = bar->GetSceneObject().AddComponent<HealthBarWatch>();
    watch->bar = bar;
    int raised = 0;
    watch->onEmpty.AddListener([&](const HandlerArg&) { ++raised; });
    Frames(2);
    // Low but not empty must raise nothing. The later value goes past zero, and the three frames
    // spent there would show an event repeated on every update.
    bar->SetValue(0.1f);
    Frames(2);
    EXPECT_EQ(raised, 0);
    bar->SetValue(-0.3f);
    Frames(3);
    EXPECT_EQ(raised, 1);
}

// =============================================================================================
// SCLevel01, TyreRotation, RandomBody
// =============================================================================================

TEST_F(CombatLevelTest, ALookoutTurnsGraduallyTowardThePointChosenLast) {
    SceneObject* lamp = GetWorld().CreateObject("Lamp");
    auto* look = lamp->AddComponent<SCLevel01>();
    SceneObject* east = GetWorld().CreateObject("East");
    east->GetTransform().SetPosition(glm::vec3(10, 0, 0));
    SceneObject* north = GetWorld().CreateObject("North");
    north->GetTransform().SetPosition(glm::vec3(0, 0, 10));
    look->lookAtObjects = {Ref<SceneObject>(east), Ref<SceneObject>(north)};
    look->index = 1;  // set again to 0 at the first frame
    Frames(1, 0.01);
    // The dot product with the x axis is the cosine of the angle still to turn: 1 would mean the
    // lookout had snapped round to the east point at once.
    const float firstStep = glm::dot(lamp->GetTransform().Forward(), glm::vec3(1, 0, 0));
    EXPECT_GT(firstStep, 0.0f) << "it turns toward the first point";
    EXPECT_LT(firstStep, 0.99f) << "part of the way in one frame";
    Play(2.0);
    EXPECT_GT(glm::dot(lamp->GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.999f);
    look->NextObject(1);
    Play(2.0);
    EXPECT_GT(glm::dot(lamp->GetTransform().Forward(), glm::vec3(0, 0, 1)), 0.999f);

    // An empty entry or no points at all: it stays as it is.
    look->lookAtObjects[1].Reset();
    // Taken while facing north, with the emptied entry still the chosen one, so any drift
    // afterwards comes from following a missing point.
    const glm::quat held = lamp->GetTransform().GetRotation();
    Play(0.5);
    EXPECT_NEAR(glm::dot(held, lamp->GetTransform().GetRotation()), 1.0f, 1e-6f);
    // The chosen index now lies beyond the end of the list, so the script must check its range
    // before reading an entry.
    look->lookAtObjects.clear();
    Play(0.5);
    EXPECT_NEAR(glm::dot(held, lamp->GetTransform().GetRotation()), 1.0f, 1e-6f);
}

TEST_F(CombatLevelTest, AWheelTurnsByAFixedAnglePerFrameWhateverTheFrameTime) {
    SceneObject* wheel = GetWorld().CreateObject("Wheel");
    auto* tyre = wheel->AddComponent<TyreRotation>();
    tyre->speed = 5.0f;
    Frames(1, 0.01);
    Frames(1, 0.1);
    Frames(1, 0.03);
    // Three frames at 5 degrees each make 15. Scaled by frame time, the same 0.14 s would give
    // only 0.7 degrees.
    const glm::quat expected = glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(wheel->GetTransform().GetLocalRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(CombatLevelTest, EachPersonShowsOneHairAndOneFaceAndPeopleDiffer) {
    Random::Seed(3);
    std::set<std::pair<int, int>> looks;
    for (int i = 0; i < 12; ++i) {
        DamageManager* d = Person("Citizen", glm::vec3(3.0f * float(i), 0, 0));
        auto* body = d->GetSceneObject().GetComponent<RandomBody>();
        ASSERT_FALSE(body->hairs.empty());
        ASSERT_FALSE(body->faces.empty());
        int hairsShown = 0, facesShown = 0;
        // Each flag adds 0 or 1, so the sum is the number of variants switched on.
        for (auto& h : body->hairs) hairsShown += h->IsActiveFlag();
        for (auto& f : body->faces) facesShown += f->IsActiveFlag();
        EXPECT_EQ(hairsShown, 1);
        EXPECT_EQ(facesShown, 1);
        // The count alone would pass with the wrong variant showing; this ties the visible one to
        // the stored index.
        EXPECT_TRUE(body->hairs[std::size_t(body->hairsIndex)]->IsActiveFlag());
        EXPECT_TRUE(body->faces[std::size_t(body->faceIndex)]->IsActiveFlag());
        looks.insert({body->hairsIndex, body->faceIndex});
    }
    // The set drops repeated pairs, so some of the twelve may look alike as long as at least four
    // looks differ.
    EXPECT_GT(looks.size(), 3u);
}

TEST_F(CombatLevelTest, APersonWithoutVariantsKeepsItsModelAsDesigned) {
    SceneObject* o = GetWorld().CreateObject("Plain");
    SceneObject* hat = GetWorld().CreateObject("Hat", o);
    // Hidden while the component is added, so the object is shown with it already attached. Its
    // variant lists are left empty, and the hat must not be switched off for that.
    o->SetShown(false);
    o->AddComponent<RandomBody>();
    o->SetShown(true);
    EXPECT_TRUE(hat->IsActiveFlag());
}

}  // namespace
}  // namespace cw::test

namespace cw::test {
namespace {

// Where a limb hanging from its origin points, in the person's own space.
glm::vec3 LimbDirection(DamageManager* person, const std::string& origin) {
    // A limb at rest points down its own negative y axis. Undoing the person's rotation makes the
    // result independent of facing: y near -1 means hanging, z near 1 means straight ahead.
    Transform* t = person->GetTransform().Find(origin);
    EXPECT_NE(t, nullptr) << origin;
    return t ? glm::inverse(person->GetTransform().GetRotation()) * (t->GetRotation() * glm::vec3(0, -1, 0)) : glm::vec3(0);
}

TEST_F(CombatLevelTest, TheAnimatorsStatesAndAWalkVisiblyMoveTheFigure) {
    DamageManager* thug = Person("Thug");
    Frames(2);
    EXPECT_LT(LimbDirection(thug, "Body/RightArm").y, -0.9f) << "standing, the arms hang";
    auto* animator = thug->GetSceneObject().GetComponent<Animator>();
    animator->Trigger("Shoot");
    Frames(2);
    EXPECT_GT(LimbDirection(thug, "Body/RightArm").z, 0.9f) << "shooting, the gun arm points ahead";
    animator->Trigger("Action");
    Frames(2);
    EXPECT_GT(LimbDirection(thug, "Body/LeftArm").y, 0.5f) << "alarmed, the arms go up";
    animator->Trigger("Throw");
    // The throw is a movement rather than a held pose, so it is sampled 0.8 s in instead of after
    // two frames.
    Play(0.8);
    EXPECT_GT(LimbDirection(thug, "Body/LeftArm").z, 0.8f) << "throwing, both arms drive forward";
    EXPECT_GT(LimbDirection(thug, "Body/RightArm").z, 0.8f);

    // Walking swings the legs one against the other.
    DamageManager* walker = Person("Citizen", glm::vec3(5, 0, 0));
    auto* path = walker->GetSceneObject().GetComponent<PathFollower>();
    path->points = {glm::vec3(5, 0, 0), glm::vec3(5, 0, 20)};
    Frames(1);
    path->StartFollowing();
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1, 0.02);
        // Legs swinging together would cancel to 0, while opposite swings add up: 0.3 and -0.3
        // give 0.6. The widest value over 1.2 s is kept because the legs also pass each other in
        // mid-stride.
        widest = std::max(widest, std::abs(LimbDirection(walker, "LeftLeg").z - LimbDirection(walker, "RightLeg").z));
    }
    EXPECT_GT(widest, 0.5f);
}

}  // namespace
}  // namespace cw::test
