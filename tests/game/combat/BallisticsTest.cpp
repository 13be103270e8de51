// The "Marksman" ballistics: a bullet stepped with the physics lands where the closed-form path
// puts it (drop and drift), meets a mover where he is when it arrives, is stopped by cover, and
// leaves both rifles in the level's wind; the hand's sway and the held breath run on the game
// clock; the setting itself and its row.
#include "game/combat/FlyingBullet.h"
#include "game/combat/BulletPath.h"
#include "game/combat/FirstPersonController.h"
#include "game/combat/ScopeCraft.h"
#include "game/combat/ScopeSway.h"
#include "game/combat/ShotRay.h"
#include "game/combat/SniperController.h"
#include "game/level/DamageManager.h"
#include "game/level/GameData.h"
#include "game/level/GameStateManager.h"
#include "game/level/GunTable.h"
#include "game/level/RunWitness.h"
#include "game/menus/BallisticsSwitch.h"
#include "game/profile/BallisticsSetting.h"
#include "game/profile/PlayerPrefsManager.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "tests/game/combat/RifleTestWorld.h"

#include <cmath>
#include <optional>

namespace cw::test {
namespace {

// The closed form, written out on its own: with drag k towards the moving air, a bullet fired
// level at v covers x(t) = v (1 - e^-kt) / k downrange, and lags a flight without drag by
// L(t) = t - x(t) / v; it has then fallen g L / k and drifted w L.
struct Expected {
    float time, drop, drift;
};
Expected ClosedForm(float range, float speed, float crosswind) {
    const double k = kBulletDrag, g = kBulletGravity;
    const double t = -std::log(1.0 - k * range / speed) / k;
    const double lag = t - range / double(speed);
    return {float(t), float(g * lag / k), float(crosswind * lag)};
}

// A thing that moves at a steady velocity on the game clock, as people walk.
class SteadyMover : public Component {
public:
    static void Register(TypeBuilder<SteadyMover>&) {}
    glm::vec3 velocity{0.0f};
    void OnFrame() override { GetTransform().SetPosition(GetTransform().GetPosition() + velocity * Time::DeltaTime()); }
};
CW_REGISTER_TYPE(SteadyMover)

// Keeps what each shot did, as the run's account would.
class ShotWitness : public Component, public RunWitness {
public:
    static void Register(TypeBuilder<ShotWitness>&) {}
    std::vector<ShotResult> shots;
    void OnCreated() override { BecomeCurrent(*this); }
    void WitnessShot(const ShotResult& shot) override { shots.push_back(shot); }
    void WitnessCitizenDeath(SceneObject*) override {}
};
CW_REGISTER_TYPE(ShotWitness)

class BallisticsTest : public RifleRangeTest {
protected:
    // A wall of `width` metres square across +z at `range`, its near face at that range.
    SceneObject* Wall(float range, float width = 60.0f, bool zone = true, const char* name = "Wall") {
        SceneObject* wall = W().CreateObject(name);
        wall->GetTransform().SetPosition({0.0f, 0.0f, range + 0.5f});
        wall->AddComponent<BoxCollider>()->size = {width, width, 1.0f};
        if (zone) wall->AddComponent<RecordingZone>();
        return wall;
    }
    static BulletPath Level(float speed, float windKmh, glm::vec3 origin = {0.0f, 0.0f, 0.0f}) {
        BulletPath path;
        path.origin = origin;
        path.velocity = {0.0f, 0.0f, speed};
        path.wind = {windKmh * kKilometresPerHour, 0.0f, 0.0f};
        return path;
    }
    // Steps until `bullet` has landed (or a few seconds have gone).
    void UntilLanded(const Ref<FlyingBullet>& bullet) {
        for (int i = 0; i < 600 && bullet && !bullet->landed; ++i) Frames(1);
    }
    // The level controller as the ballistics read it: the announced wind and a spawn marker
    // facing +z (its right, where a positive wind blows, is +x). Kept inactive: only its data counts.
    void LevelWithWind(float windKmh) {
        SceneObject* holder = W().CreateObject("LevelController");
        holder->SetShown(false);
        GameStateManager* level = holder->AddComponent<GameStateManager>();
        level->windSpeed = windKmh;
        level->playerInsPoint = W().CreateObject("Spawn");
        // The play screen on top, so the rifle takes input.
        level->gameplayScreen = W().CreateObject("GameplayScreen");
        GameStateManager::instance = level;
    }
};

// =============================================================================================
// The path
// =============================================================================================

struct FlightCase {
    float speed;  // m/s
    float range;  // m
    float wind;   // km/h across the line of fire, positive to the right
};
void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.speed << " m/s, " << c.range << " m, wind " << c.wind; }

class BulletLanding : public BallisticsTest, public ::testing::WithParamInterface<FlightCase> {};

// The bullet, stepped with the physics and cast segment by segment, strikes a wall at the range
// where the closed form says: fallen by the drop, carried by the drift, after the time of flight.
TEST_P(BulletLanding, StrikesWhereTheClosedFormPutsIt) {
    const FlightCase c = GetParam();
    SceneObject* wall = Wall(c.range);
    const Ref<FlyingBullet> bullet = FlyingBullet::Launch(Level(c.speed, c.wind, {0.0f, 5.0f, 0.0f}));
    UntilLanded(bullet);
    const auto& hits = wall->GetComponent<RecordingZone>()->hits;
    ASSERT_EQ(hits.size(), 1u);
    const Expected e = ClosedForm(c.range, c.speed, c.wind * kKilometresPerHour);
    EXPECT_NEAR(hits[0].point.z, c.range, 1e-3f);
    EXPECT_NEAR(5.0f - hits[0].point.y, e.drop, 2e-3f);
    EXPECT_NEAR(hits[0].point.x, e.drift, 2e-3f);
    EXPECT_GT(e.drop, 0.0f);

    // The lens's figures are the same path's.
    const auto arrival = ArrivalAt(c.range, c.speed, c.wind * kKilometresPerHour);
    ASSERT_TRUE(arrival);
    EXPECT_NEAR(arrival->time, e.time, 1e-4f);
    EXPECT_NEAR(arrival->drop, e.drop, 1e-4f);
    EXPECT_NEAR(arrival->drift, e.drift, 1e-4f);
    // And its point at that time is where the bullet struck.
    const glm::vec3 at = Level(c.speed, c.wind, {0.0f, 5.0f, 0.0f}).PositionAt(e.time);
    EXPECT_NEAR(glm::distance(at, hits[0].point), 0.0f, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Ballistics, BulletLanding,
                         ::testing::Values(FlightCase{700.0f, 50.0f, 0.0f}, FlightCase{700.0f, 150.0f, 30.0f},
                                           FlightCase{950.0f, 150.0f, -30.0f}, FlightCase{950.0f, 300.0f, 30.0f},
                                           FlightCase{800.0f, 600.0f, -15.0f}));

TEST(BulletPath, WithoutDragItIsThePlainParabolaAndTheWindCarriesNothing) {
    BulletPath path;
    path.velocity = {0.0f, 100.0f, 800.0f};
    path.wind = {10.0f, 0.0f, 0.0f};
    path.drag = 0.0f;
    const glm::vec3 p = path.PositionAt(2.0f);
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 200.0f - 0.5f * kBulletGravity * 4.0f, 1e-3f);
    EXPECT_NEAR(p.z, 1600.0f, 1e-3f);
    // A range the drag never lets it reach has no arrival; nor has a bullet without speed.
    EXPECT_FALSE(ArrivalAt(900.0f, 800.0f, 0.0f));
    EXPECT_FALSE(ArrivalAt(100.0f, 0.0f, 0.0f));
}

// =============================================================================================
// Meeting the world in flight
// =============================================================================================

// A man crossing at 10 m/s 150 m away moves two metres while the bullet flies: fired at where he
// stands, it passes behind him; fired where he will be, it meets him there.
TEST_F(BallisticsTest, AMoverIsMetWhereHeIsWhenTheBulletArrives) {
    struct Case {
        const char* name;
        bool lead;
        bool hits;
    };
    for (const Case c : {Case{"at him", false, false}, Case{"led", true, true}}) {
        SCOPED_TRACE(c.name);
        SceneObject* man = W().CreateObject("Crossing");
        man->GetTransform().SetPosition({-1.0f, 0.0f, 150.0f});
        man->AddComponent<BoxCollider>()->size = {0.6f, 2.0f, 0.6f};
        RecordingZone* zone = man->AddComponent<RecordingZone>();
        man->AddComponent<SteadyMover>()->velocity = {10.0f, 0.0f, 0.0f};
        SceneObject* backstop = Wall(160.0f, 60.0f, true, "Backstop");
        Frames(1);

        const Expected e = ClosedForm(150.0f, 800.0f, 0.0f);
        BulletPath path = Level(800.0f, 0.0f);
        const glm::vec3 aim = man->GetTransform().GetPosition() + glm::vec3(c.lead ? 10.0f * e.time : 0.0f, e.drop, 0.0f);
        path.velocity = glm::normalize(aim) * 800.0f;
        const Ref<FlyingBullet> bullet = FlyingBullet::Launch(path);
        UntilLanded(bullet);
        EXPECT_EQ(zone->hits.size(), c.hits ? 1u : 0u);
        EXPECT_EQ(backstop->GetComponent<RecordingZone>()->hits.size(), c.hits ? 0u : 1u);
        if (c.hits) {
            EXPECT_NEAR(zone->hits[0].point.x, man->GetTransform().GetPosition().x, 0.35f) << "met where he was then";
        }
        Destroy(man);
        Destroy(backstop);
        Frames(1);
    }
}

// Cover between the rifle and the target takes the bullet; the target never learns of it, and
// the bullet is gone.
TEST_F(BallisticsTest, ABulletIsStoppedByCover) {
    SceneObject* target = Wall(120.0f, 4.0f, true, "Target");
    SceneObject* cover = W().CreateObject("Cover");
    cover->GetTransform().SetPosition({0.0f, 0.0f, 60.0f});
    cover->AddComponent<BoxCollider>()->size = {2.0f, 2.0f, 0.3f};
    const Ref<FlyingBullet> bullet = FlyingBullet::Launch(Level(900.0f, 30.0f));
    UntilLanded(bullet);
    Frames(2);
    EXPECT_TRUE(target->GetComponent<RecordingZone>()->hits.empty());
    EXPECT_FALSE(bullet) << "a landed bullet's object goes";
}

// A shot's range runs from the muzzle to what it struck, the bullet's as the ray's, not from
// where the bullet's last step began.
TEST_F(BallisticsTest, AFlyingBulletsRangeRunsFromTheMuzzleAsTheRaysDoes) {
    SceneObject* wall = Wall(100.0f);
    wall->GetComponent<RecordingZone>()->damageManage = wall->AddComponent<DamageManager>();
    const auto& shots = W().CreateObject("Account")->AddComponent<ShotWitness>()->shots;
    FireShotRay(Ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}});
    UntilLanded(FlyingBullet::Launch(Level(800.0f, 0.0f)));
    ASSERT_EQ(shots.size(), 2u);
    for (const ShotResult& shot : shots) {
        EXPECT_TRUE(shot.hit);
        EXPECT_NEAR(shot.range, 100.0f, 0.1f);
    }
}

// A bullet that meets nothing flies its longest flight and is gone.
TEST_F(BallisticsTest, ABulletIntoTheSkyIsSpentAfterItsLongestFlight) {
    const Ref<FlyingBullet> bullet = FlyingBullet::Launch(Level(800.0f, 0.0f));
    Play(bullet->longestFlight - 0.1);
    ASSERT_TRUE(bullet);
    Play(0.2);
    EXPECT_FALSE(bullet);
}

// =============================================================================================
// The rifles
// =============================================================================================

// Both rifles, in the level's wind: Arcade resolves the press at once where the sight points (the
// rail scope's offset included); Marksman's bullet lands later, fallen and carried downwind.
TEST_F(BallisticsTest, BothRiflesFlyTheirBulletInTheLevelsWind) {
    Floor();
    LevelWithWind(30.0f);
    SceneObject* wall = Wall(100.0f, 60.0f, true);
    const auto& hits = wall->GetComponent<RecordingZone>()->hits;
    const Expected e = ClosedForm(100.0f, GunEntry::kDefaultMuzzleSpeed, 30.0f * kKilometresPerHour);

    // The walking rig, its eye 1.6 m up, looking along +z.
    SceneObject* rigObject = W().CreateObject("Rig");
    rigObject->AddComponent<CharacterController>()->center = {0.0f, 0.9f, 0.0f};
    SceneObject* eye = W().CreateObject("Eye", rigObject);
    eye->GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    eye->AddComponent<Camera>();
    FirstPersonController* rig = rigObject->AddComponent<FirstPersonController>();
    rig->scope = &Scope()->GetSceneObject();
    Frames(2);
    const float eyeHeight = eye->GetTransform().GetPosition().y;

    BallisticsSetting::SetMode(0);
    Press("Fire1");
    ASSERT_EQ(hits.size(), 1u) << "Arcade resolves the shot in the frame of the press";
    EXPECT_NEAR(hits[0].point.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hits[0].point.y, eyeHeight, 1e-3f);
    Play(1.5);

    BallisticsSetting::SetMode(1);
    Press("Fire1");
    EXPECT_EQ(hits.size(), 1u) << "the bullet is still in flight";
    Play(0.3);
    ASSERT_EQ(hits.size(), 2u);
    // The sway moves the sight by a hair at most (a tenth of a degree is 17 cm at 100 m).
    EXPECT_NEAR(hits[1].point.x, e.drift, 0.2f);
    EXPECT_NEAR(eyeHeight - hits[1].point.y, e.drop, 0.2f);
    EXPECT_GT(hits[1].point.x, 0.0f);
    Play(1.5);
    rigObject->SetShown(false);

    // The rail scope: its arcade shot leaves the centre by the announced wind's offset; its
    // bullet leaves through the centre and the wind itself carries it.
    SceneObject* railObject = W().CreateObject("RailScope");
    railObject->GetTransform().SetPosition({0.0f, 1.6f, 0.0f});
    railObject->AddComponent<Camera>();
    SniperController* rail = railObject->AddComponent<SniperController>();
    rail->scope = &Scope()->GetSceneObject();
    Frames(2);
    rail->SetWindSpeed(30.0f);
    BallisticsSetting::SetMode(0);
    Press("Fire1");
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_GT(hits[2].point.x, 1.0f) << "the arcade offset moves the shot by metres";
    rail->AnimationCompleted();
    BallisticsSetting::SetMode(1);
    Press("Fire1");
    Play(0.3);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[3].point.x, e.drift, 0.2f);
    EXPECT_NEAR(1.6f - hits[3].point.y, e.drop, 0.2f);
}

// =============================================================================================
// The scope's craft
// =============================================================================================

// Every gun of the table through each of its magnifications: each holdover mark sits on the
// screen where the closed-form path's drop at its range shows through that field of view, the
// read-out gives the range to what the centre meets, and the wind mark sits where the wind
// carries the bullet at that range.
TEST_F(BallisticsTest, HoldoverMarksMatchEachGunsPathAtEachMagnification) {
    auto guns = std::dynamic_pointer_cast<GunTable>(Assets::LoadDataAsset("data/Guns.json", nullptr));
    ASSERT_TRUE(guns && !guns->guns.empty());
    LevelWithWind(-30.0f);
    GameStateManager::instance.Get()->gameData = std::make_shared<GameData>();
    GameStateManager::instance.Get()->gameData->guns = guns;
    BallisticsSetting::SetMode(1);

    SceneObject* eye = W().CreateObject("RailScope");
    eye->GetTransform().SetPosition({0.0f, 1.6f, 0.0f});
    Camera* camera = eye->AddComponent<Camera>();
    eye->AddComponent<SniperController>();
    SceneObject* target = Wall(180.0f, 10.0f, false, "Target");

    SceneObject* canvasObject = W().CreateObject("Canvas");
    canvasObject->AddComponent<UiRect>();
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    SceneObject* craftRoot = W().CreateObject("Craft", canvasObject);
    UiRect* stretched = craftRoot->AddComponent<UiRect>();
    stretched->anchorFrom = {0.0f, 0.0f};
    stretched->anchorTo = {1.0f, 1.0f};
    stretched->sizeOverAnchors = {0.0f, 0.0f};
    const auto pinned = [&](const char* name) {
        UiRect* r = W().CreateObject(name, craftRoot)->AddComponent<UiRect>();
        r->anchorFrom = r->anchorTo = {0.5f, 0.5f};
        r->sizeOverAnchors = {20.0f, 2.0f};
        return r;
    };
    ScopeCraft* craft = canvasObject->AddComponent<ScopeCraft>();
    craft->craft = craftRoot;
    craft->holdRanges = {50.0f, 100.0f, 200.0f, 300.0f};
    for (const char* name : {"Hold50", "Hold100", "Hold200", "Hold300"}) craft->holdMarks.emplace_back(pinned(name));
    craft->windMark = pinned("WindMark");
    craft->rangeText = W().CreateObject("Range", craftRoot)->AddComponent<Text>();

    for (int g = 0; g < int(guns->guns.size()); ++g) {
        const GunEntry& gun = guns->guns[std::size_t(g)];
        PlayerPrefsManager::SetCurrentlySelectedGun(g);
        for (const float fov : gun.zoomSteps) {
            SCOPED_TRACE(gun.name + " at " + std::to_string(fov) + " degrees");
            camera->fieldOfView = fov;
            Frames(1);
            // The sway turns the view: the marks are measured in the view's own frame.
            const Transform& view = eye->GetTransform();
            const float scale = canvas->GetScaleFactor();
            const float halfHeight = canvas->GetScreenRect().size.y / 2.0f;
            const float perTangent = halfHeight / std::tan(glm::radians(fov) / 2.0f);  // pixels
            for (std::size_t i = 0; i < craft->holdRanges.size(); ++i) {
                const float range = craft->holdRanges[i];
                const Expected e = ClosedForm(range, gun.muzzleSpeed, 0.0f);
                const float below = e.drop / range * perTangent / scale;  // canvas units below the centre
                EXPECT_NEAR(craft->holdMarks[i]->offset.y, -below, 0.02f + 0.002f * below) << range << " m";
                EXPECT_NEAR(craft->holdMarks[i]->offset.x, 0.0f, 1e-3f);
            }
            // The read-out: the wall's face along the (swayed) line of sight.
            ASSERT_TRUE(craft->readRange);
            EXPECT_NEAR(*craft->readRange, 180.0f / view.Forward().z, 0.01f);
            EXPECT_EQ(craft->rangeText->text, ScopeCraft::RangeCaption(craft->readRange));
            const Expected w = ClosedForm(*craft->readRange, gun.muzzleSpeed, -30.0f * kKilometresPerHour);
            EXPECT_NEAR(craft->windMark->offset.x, w.drift / *craft->readRange * perTangent / scale, 0.05f);
            EXPECT_LT(craft->windMark->offset.x, 0.0f) << "a wind of -30 blows to the left";
        }
    }
    Destroy(target);
    Frames(2);
    EXPECT_FALSE(craft->readRange) << "nothing ahead within reach";
    EXPECT_EQ(craft->rangeText->text, "- m");
    EXPECT_FALSE(craft->windMark->GetSceneObject().IsActiveFlag());

    BallisticsSetting::SetMode(0);
    Frames(1);
    EXPECT_FALSE(craftRoot->IsActiveFlag()) << "Arcade shows none of it";
}

// =============================================================================================
// Sway and breath
// =============================================================================================

TEST(ScopeSway, TheHeldBreathCalmsForFourSecondsThenTheShooterRecovers) {
    ScopeSway sway;
    const auto run = [&](float seconds, bool holding) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.01f) sway.Advance(0.01f, holding);
    };
    run(2.0f, false);
    EXPECT_EQ(sway.GetBreath(), ScopeSway::Breath::Free);
    EXPECT_NEAR(sway.Strength(), 1.0f, 1e-3f);

    run(1.0f, true);
    EXPECT_EQ(sway.GetBreath(), ScopeSway::Breath::Held);
    EXPECT_LT(sway.Strength(), 0.11f) << "calm within a moment";
    EXPECT_LT(std::abs(sway.Offset().x), ScopeSway::kYawDegrees * 0.11f);
    run(3.1f, true);
    ASSERT_EQ(sway.GetBreath(), ScopeSway::Breath::Recovering) << "four seconds at most";
    EXPECT_NEAR(sway.RecoveryLeft(), ScopeSway::kLongestRecovery, 0.15f);
    run(1.0f, true);
    EXPECT_GT(sway.Strength(), 1.5f) << "recovering, the sway is stronger";
    run(2.2f, true);
    EXPECT_EQ(sway.GetBreath(), ScopeSway::Breath::Free);
    run(0.5f, true);
    EXPECT_EQ(sway.GetBreath(), ScopeSway::Breath::Free) << "the button must be let go before the next breath";
    run(0.1f, false);
    run(1.0f, true);
    EXPECT_EQ(sway.GetBreath(), ScopeSway::Breath::Held);
    // Let go after a second: a shorter recovery.
    run(0.05f, false);
    EXPECT_EQ(sway.GetBreath(), ScopeSway::Breath::Recovering);
    EXPECT_NEAR(sway.RecoveryLeft(), ScopeSway::kRecoveryPerHeld * 1.0f, 0.1f);
}

// The rig's sway and breath follow the game clock: a paused game neither sways nor runs the
// breath down. In Arcade the view holds still.
TEST_F(BallisticsTest, TheRigsSwayAndBreathRunOnTheGameClock) {
    Floor();
    SceneObject* rigObject = W().CreateObject("Rig");
    rigObject->AddComponent<CharacterController>()->center = {0.0f, 0.9f, 0.0f};
    SceneObject* eye = W().CreateObject("Eye", rigObject);
    eye->GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    eye->AddComponent<Camera>();
    FirstPersonController* rig = rigObject->AddComponent<FirstPersonController>();
    Frames(2);
    const auto forward = [&] { return eye->GetTransform().Forward(); };

    const glm::vec3 still = forward();
    Frames(50);
    EXPECT_EQ(forward(), still) << "Arcade: no sway";

    BallisticsSetting::SetMode(1);
    Frames(50);
    EXPECT_GT(glm::length(forward() - still), 1e-4f) << "Marksman: the view wanders";
    Press("Zoom");
    input->Hold(ScriptedInput{.buttons = {"Run"}}, 100);
    Frames(50);
    EXPECT_EQ(rig->GetSway().GetBreath(), ScopeSway::Breath::Held);
    EXPECT_TRUE(rig->m_IsWalking) << "through the scope Shift holds the breath, it does not run";
    const float held = rig->GetSway().HeldFor();

    Time::SetTimeScale(0.0f);
    const glm::vec3 paused = forward();
    Frames(40);
    EXPECT_LT(glm::length(forward() - paused), 1e-6f);
    EXPECT_FLOAT_EQ(rig->GetSway().HeldFor(), held);
    Time::SetTimeScale(1.0f);
    Frames(10);
    EXPECT_GT(rig->GetSway().HeldFor(), held);
}

// Under Marksman the pad's left shoulder holds the breath through the scope, so it steps no
// magnification; the right shoulder steps round them all. Arcade keeps both shoulders' steps.
TEST_F(BallisticsTest, ThePadsShouldersUnderMarksmanBreatheAndStepRound) {
    Floor();
    SceneObject* rigObject = W().CreateObject("Rig");
    rigObject->SetShown(false);
    rigObject->AddComponent<CharacterController>()->center = {0.0f, 0.9f, 0.0f};
    SceneObject* eye = W().CreateObject("Eye", rigObject);
    eye->GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    eye->AddComponent<Camera>();
    FirstPersonController* rig = rigObject->AddComponent<FirstPersonController>();
    rig->guns = std::make_shared<GunTable>();
    GunEntry gun;
    gun.name = "Test";
    gun.zoomSteps = {15.0f, 8.0f, 4.0f};
    rig->guns->guns.push_back(gun);
    rigObject->SetShown(true);
    Frames(2);
    Press("Zoom");
    ASSERT_TRUE(rig->zoomToggle);

    struct Step {
        const char* button;
        int marksmanStep;  // the step after the press, from the one before
        int arcadeStep;
    };
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode ? "Marksman" : "Arcade");
        BallisticsSetting::SetMode(mode);
        Press("ZoomStepIn");
        Press("ZoomStepIn");
        ASSERT_EQ(rig->zoomStep, 2);
        for (const Step s : {Step{"ZoomStepOut", 2, 1}, Step{"ZoomStepIn", 0, 2}}) {
            Press(s.button);
            EXPECT_EQ(rig->zoomStep, mode ? s.marksmanStep : s.arcadeStep) << s.button;
        }
        Press("ZoomStepOut");
        Press("ZoomStepOut");
    }
    BallisticsSetting::SetMode(1);
    Frames(2);  // let go first: a breath is held from a fresh press
    input->Hold(ScriptedInput{.buttons = {"ZoomStepOut"}}, 30);
    Frames(20);
    EXPECT_EQ(rig->GetSway().GetBreath(), ScopeSway::Breath::Held) << "the left shoulder holds the breath";
}

// Shift and the pad's left shoulder hold the breath only while the rifle takes input: with a
// screen above the play screen (the pause screen here) neither rifle's breath is held.
TEST_F(BallisticsTest, NeitherRifleHoldsTheBreathWhileAScreenIsAbovePlay) {
    Floor();
    LevelWithWind(0.0f);
    SceneObject* pause = W().CreateObject("PauseScreen");
    pause->SetShown(false);
    GameStateManager::instance.Get()->gamePauseScreen = pause;
    BallisticsSetting::SetMode(1);

    SceneObject* rigObject = W().CreateObject("Rig");
    rigObject->AddComponent<CharacterController>()->center = {0.0f, 0.9f, 0.0f};
    SceneObject* eye = W().CreateObject("Eye", rigObject);
    eye->GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    eye->AddComponent<Camera>();
    FirstPersonController* rig = rigObject->AddComponent<FirstPersonController>();
    SceneObject* railObject = W().CreateObject("RailScope");
    railObject->GetTransform().SetPosition({3.0f, 1.6f, 0.0f});
    railObject->AddComponent<Camera>();
    SniperController* rail = railObject->AddComponent<SniperController>();
    Frames(2);
    Press("Zoom");
    ASSERT_TRUE(rig->zoomToggle);

    for (const char* button : {"Run", "ZoomStepOut"}) {
        SCOPED_TRACE(button);
        pause->SetShown(true);
        input->Hold(ScriptedInput{.buttons = {button}}, 60);
        Frames(60);
        EXPECT_NE(rig->GetSway().GetBreath(), ScopeSway::Breath::Held) << "the walking rig";
        EXPECT_NE(rail->GetSway().GetBreath(), ScopeSway::Breath::Held) << "the rail scope";
        pause->SetShown(false);
        ASSERT_TRUE(rig->zoomToggle);
        input->Hold(ScriptedInput{.buttons = {button}}, 20);
        Frames(20);
        EXPECT_EQ(rig->GetSway().GetBreath(), ScopeSway::Breath::Held) << "the walking rig";
        EXPECT_EQ(rail->GetSway().GetBreath(), ScopeSway::Breath::Held) << "the rail scope";
        Frames(2);  // let go
    }
}

// =============================================================================================
// The setting
// =============================================================================================

TEST_F(BallisticsTest, TheSettingReadsArcadeUnlessMarksmanIsStoredAndTheRowStepsIt) {
    struct Case {
        std::optional<int> stored;
        int mode;
    };
    for (const Case c : {Case{std::nullopt, 0}, Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{-1, 0}}) {
        PlayerPrefsManager::DeleteAllData();
        if (c.stored) PlayerPrefsManager::SetIntEntry("Ballistics", *c.stored);
        EXPECT_EQ(BallisticsSetting::GetMode(), c.mode) << (c.stored ? *c.stored : -99);
    }

    PlayerPrefsManager::DeleteAllData();
    SceneObject* row = W().CreateObject("BallisticsButton");
    Text* value = row->AddComponent<Text>();
    BallisticsSwitch* button = row->AddComponent<BallisticsSwitch>();
    button->valueText = value;
    button->Init();
    EXPECT_EQ(value->text, "Arcade");
    button->NextBallistics();
    EXPECT_EQ(value->text, "Marksman");
    EXPECT_EQ(PlayerPrefsManager::GetIntEntry("Ballistics"), 1);
    button->NextBallistics();
    EXPECT_EQ(value->text, "Arcade");
    EXPECT_EQ(PlayerPrefsManager::GetIntEntry("Ballistics"), 0);
}

}  // namespace
}  // namespace cw::test
