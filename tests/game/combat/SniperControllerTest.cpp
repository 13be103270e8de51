// The rail scope: its exact wind and distance offsets, the rail and tilt limits (0..0 until set),
// the smoothed tilt, the shot through the offset point, and the level that is played through it.
#include "game/combat/SniperController.h"

#include "engine/core/Transform.h"
#include "game/combat/RailScopeSetup.h"
#include "game/combat/SelectedGun.h"
#include "game/level/LevelManager.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/game/combat/RifleTestWorld.h"

#include <cmath>

namespace cw::test {
namespace {

// Sets up one rail scope per call to MakeScope, with the range, input and clock helpers coming
// from RifleRangeTest. Tests then drive the mouse axes or press Fire1 and read the result back
// from the controller's fields, its transform or the scope's animator.
class RailScopeTest : public RifleRangeTest {
protected:
    // One frame runs before the scope is returned, so a test's input starts after that frame. The
    // limits are 0..0 until set, so a scope asked for at another x does not stay there; a test
    // that needs a rail elsewhere moves the camera after this call.
    SniperController* MakeScope(const glm::vec3& at = glm::vec3(0.0f)) {
        scopeAnim = Scope();
        SceneObject* o = W().CreateObject("RailScope");
        o->GetTransform().SetPosition(at);
        o->AddComponent<Camera>();
        AudioSource* reload = o->AddComponent<AudioSource>();
        SniperController* s = o->AddComponent<SniperController>();
        // The references a scene would normally supply are filled in by hand, and before the first
        // frame runs.
        s->scope = &scopeAnim->GetSceneObject();
        s->source = reload;
        s->shootClip = ClipRef{"shot"};
        s->reloadClip = ClipRef{"reload"};
        Frames(1);
        return s;
    }
    static float Tilt(const SniperController& s) {
        // The forward vector has length one, so its y is the sine of the tilt: 0.1736 reads as 10
        // degrees, positive above the level line. Without the clamp, a y rounded to just over 1
        // would make asin return NaN.
        return glm::degrees(std::asin(std::clamp(s.GetTransform().Forward().y, -1.0f, 1.0f)));
    }
    // Null until MakeScope runs; the shot test reads the fired triggers from it.
    Animator* scopeAnim = nullptr;
};

// =============================================================================================
// Wind and distance
// =============================================================================================

struct OffsetCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<float> winds;      // km/h, in call order
    std::vector<float> distances;  // metres, in call order
    float expected;                // in units of the full offset (0.04 and 0.07)
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class RailScopeOffsets : public RailScopeTest, public ::testing::WithParamInterface<OffsetCase> {};

// All calls are made first and only the final state is checked. For "Minus" that is -0.04 and
// -0.07; for "ThenZeroKeeps" the closing zeros must leave 0.04 and 0.07 standing.
TEST_P(RailScopeOffsets, OnlyTheExactAnnouncedValuesMoveTheShot) {
    const OffsetCase c = GetParam();
    SniperController* s = MakeScope();
    for (float v : c.winds) s->SetWindSpeed(v);
    for (float v : c.distances) s->SetDistance(v);
    EXPECT_FLOAT_EQ(s->windSpeed, c.expected * 0.04f);
    EXPECT_FLOAT_EQ(s->distance, c.expected * 0.07f);
}

// The last case goes just under and just over each value, so neither a tolerance nor an "at least
// 30" comparison would pass.
INSTANTIATE_TEST_SUITE_P(Cases, RailScopeOffsets,
                         ::testing::Values(OffsetCase{"Plus", {30.0f}, {1000.0f}, 1.0f},
                                           OffsetCase{"Minus", {-30.0f}, {-1000.0f}, -1.0f},
                                           OffsetCase{"ThenZeroKeeps", {30.0f, 0.0f}, {1000.0f, 0.0f}, 1.0f},
                                           OffsetCase{"MinusThenOtherKeeps", {-30.0f, 12.5f}, {-1000.0f, 500.0f}, -1.0f},
                                           OffsetCase{"OtherOnFreshKeepsZero", {20.0f}, {800.0f}, 0.0f},
                                           OffsetCase{"NearlyIsNotExactly", {29.999f, 30.001f}, {999.99f, 1000.01f}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Starting from 0.02, which is neither zero nor a full offset, shows up both a reset to zero and a
// jump to 0.04.
TEST_F(RailScopeTest, AnOtherValueKeepsTheDesignersOffset) {
    SniperController* s = MakeScope();
    s->windSpeed = 0.02f;
    s->SetWindSpeed(20.0f);
    EXPECT_FLOAT_EQ(s->windSpeed, 0.02f);
}

// =============================================================================================
// Rail and tilt
// =============================================================================================

TEST_F(RailScopeTest, UntilTheLimitsAreSetTheCameraIsHeldAtXZeroAndLevel) {
    // Starting at x 4 makes the pull to 0 visible, while y and z must come through unchanged.
    SniperController* s = MakeScope({4.0f, 3.0f, 7.0f});
    Axes({{"Mouse X", 5.0f}, {"Mouse Y", 5.0f}}, 10);
    const glm::vec3 p = s->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    EXPECT_FLOAT_EQ(p.z, 7.0f);
    EXPECT_FLOAT_EQ(s->mouseLook.x, 0.0f);
    EXPECT_NEAR(Tilt(*s), 0.0f, 1e-4f);
}

TEST_F(RailScopeTest, TheLimitsAreTakenFromWhereTheCameraIsAndHoldTheSlideAndTheTilt) {
    SniperController* s = MakeScope();
    // The rail is measured from where the camera stands when the limits are set.
    s->GetTransform().SetPosition({10.0f, 2.0f, 0.0f});
    // Measured from x 10, 5 m to the right and 3 m to the left give a rail from 7 to 15.
    s->SetHorizontalLimmits(5.0f, 3.0f);
    // upY is the lower bound of mouseLook.x and downY the upper one: 5 degrees down is stored as
    // -5, 10 degrees up as 10.
    s->SetSeeLimmits(10.0f, 5.0f);
    EXPECT_FLOAT_EQ(s->maxX, 15.0f);
    EXPECT_FLOAT_EQ(s->minX, 7.0f);
    EXPECT_FLOAT_EQ(s->upY, -5.0f);
    EXPECT_FLOAT_EQ(s->downY, 10.0f);

    s->speed = 1.0f;
    // Ten such steps would reach x 20, so the rail has to stop the camera at 15. straffe still
    // reads 1 afterwards: it holds the step asked for, not the distance moved.
    Axes({{"Mouse X", 60.0f}}, 10);  // 1 m a frame to the right
    EXPECT_FLOAT_EQ(s->GetTransform().GetPosition().x, 15.0f);
    EXPECT_NEAR(s->straffe, 1.0f, 1e-5f);
    Axes({{"Mouse X", -100.0f}}, 20);
    EXPECT_FLOAT_EQ(s->GetTransform().GetPosition().x, 7.0f);

    Axes({{"Mouse Y", 10.0f}}, 20);  // looking up: stops 10 degrees above the level line
    EXPECT_FLOAT_EQ(s->mouseLook.x, 10.0f);
    EXPECT_NEAR(Tilt(*s), 10.0f, 1e-3f);
    // The smoothed step still points upward when the mouse reverses, so the tilt needs a few
    // frames to turn round before it reaches the lower limit.
    Axes({{"Mouse Y", -10.0f}}, 30);
    EXPECT_FLOAT_EQ(s->mouseLook.x, -5.0f);
    EXPECT_NEAR(Tilt(*s), -5.0f, 1e-3f);
}

// A mouse's movement is a distance: the same drag slides as far at 30 as at 120 frames a
// second, and as far as the old per-frame-time rule did at 60.
TEST_F(RailScopeTest, TheSlideOfADragIsTheSameAtEveryFrameRate) {
    std::vector<float> slides;
    // The order fixes the indices used below: slides[0] is 30 frames a second, slides[1] 60 and
    // slides[2] 120.
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        SniperController* s = MakeScope();
        // Wide enough that the rail never cuts the slide short, which would make the three results
        // equal for the wrong reason.
        s->SetHorizontalLimmits(100.0f, 100.0f);
        s->speed = 0.4f;
        const int frames = fps / 2;  // half a second of dragging, 50 units in all
        // The 50 units are split over 15, 30 or 60 frames, about 3.33, 1.67 or 0.83 a frame, so
        // the total stays the same while the frame time changes.
        input->Hold(ScriptedInput{.axes = {{"Mouse X", 50.0f / float(frames)}}}, frames);
        Frames(frames, 1.0 / fps);
        slides.push_back(s->GetTransform().GetPosition().x);
        // Puts the finished scope away so that only one is shown during the next round.
        s->GetSceneObject().SetShown(false);
    }
    // 50 * 0.4 / 60 is about 0.333 m. This pins the absolute distance; the two checks after it
    // only compare the rates with each other.
    EXPECT_NEAR(slides[0], 50.0f * 0.4f / 60.0f, 1e-4f) << "as the rule slid at 60 frames a second";
    EXPECT_NEAR(slides[0], slides[1], 1e-4f);
    EXPECT_NEAR(slides[0], slides[2], 1e-4f);
}

TEST_F(RailScopeTest, WithSmoothingTwoTheTiltStepHalvesItsDistanceToSpeedTimesTwoEachFrame) {
    SniperController* s = MakeScope();
    // The four steps add up to about 3.06 degrees, far inside these limits, so clamping cannot
    // disturb the differences measured below.
    s->SetSeeLimmits(90.0f, 90.0f);
    s->speed = 0.5f;
    float step = 0.0f;
    float before = s->mouseLook.x;
    for (int frame = 1; frame <= 4; ++frame) {
        Axes({{"Mouse Y", 1.0f}});
        // A model of the smoothing kept beside the controller: the goal is 0.5 * 2 = 1 and each
        // frame covers half of what is left, giving 0.5, 0.75, 0.875 and 0.9375.
        step = step + (0.5f * 2.0f - step) * 0.5f;
        EXPECT_NEAR(s->smoothV.x, step, 1e-5f) << "frame " << frame;
        EXPECT_NEAR(s->mouseLook.x - before, step, 1e-5f) << "frame " << frame;
        before = s->mouseLook.x;
    }
    EXPECT_NEAR(s->smoothV.x, 1.0f - 1.0f / 16.0f, 1e-5f);
}

TEST_F(RailScopeTest, CreatedItTakesTheProfilesSensitivity) {
    // Must come before MakeScope, because the scope picks the value up while it is being created.
    PlayerPrefsManager::SetSensitivity(0.7f);
    SniperController* s = MakeScope();
    EXPECT_FLOAT_EQ(s->speed, 0.7f);
    s->SetSensitivty(0.3f);
    EXPECT_FLOAT_EQ(s->speed, 0.3f);
    // Reads the profile again, which still holds 0.7: SetSensitivty changed the scope alone.
    s->InitSensitivity();
    EXPECT_FLOAT_EQ(s->speed, 0.7f);
}

// =============================================================================================
// The shot
// =============================================================================================

TEST_F(RailScopeTest, TheShotLeavesTheCentreByTheWindAndDistanceOffsets) {
    SniperController* s = MakeScope({0.0f, 1.0f, 0.0f});
    // A rail of zero width keeps the camera in place, so the rays worked out below still hold when
    // the shot is fired.
    s->SetHorizontalLimmits(0.0f, 0.0f);
    s->SetWindSpeed(30.0f);
    s->SetDistance(-1000.0f);
    Camera* camera = s->GetSceneObject().GetComponent<Camera>();
    // Targets where the centre ray and the offset ray meet a plane 50 m ahead.
    const auto along = [&](float vx, float vy) {
        const Ray ray = camera->RayThroughViewport({vx, vy, 0.0f});
        // Solves for the ray length at which z reaches 50; this needs a camera facing along z, as
        // a new scope does.
        const float t = (50.0f - ray.origin.z) / ray.direction.z;
        return ray.origin + ray.direction * t;
    };
    RecordingZone* centre = Target(along(0.5f, 0.5f), true, "Centre");
    centre->GetTransform().SetLocalScale(glm::vec3(0.5f));
    // Half the view is 0.5, so the offsets +0.04 and -0.07 put the shot at 0.54 and 0.43.
    RecordingZone* offset = Target(along(0.54f, 0.43f), true, "Offset");
    offset->GetTransform().SetLocalScale(glm::vec3(0.5f));

    Press("Fire1");
    EXPECT_TRUE(centre->hits.empty());
    ASSERT_EQ(offset->hits.size(), 1u);
    EXPECT_EQ(scopeAnim->GetTriggerHistory(), std::vector<std::string>{"Shoot"});
    EXPECT_EQ(Played("shot"), 1);

    Frames(5);
    Press("Fire1");
    EXPECT_EQ(offset->hits.size(), 1u) << "fired during the reload";
    // One second is enough for the reload to end, after which the next press must hit again.
    Play(1.0);
    EXPECT_TRUE(s->canShoot);
    Press("Fire1");
    EXPECT_EQ(offset->hits.size(), 2u);
}

// =============================================================================================
// The level played through the rail scope
// =============================================================================================

TEST_F(RailScopeTest, StoryTwoLevelTwoIsPlayedThroughTheRailScopeWithItsLimitsAndWind) {
    GameStateManager* c = LoadStory(2, 2);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->currentActiveLevel->windSpeed, -30.0f);
    c->OkButton();
    ASSERT_TRUE(c->player);
    Frames(2);
    // The marker can still be found and read after the rig has been switched off.
    const glm::vec3 eye = c->player->GetTransform().Find("PlayerView")->GetPosition();

    auto* setup = GetWorld().FindFirst<RailScopeSetup>();
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->HasTakenOver());
    SniperController* s = setup->railScope.Get();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsLive());
    EXPECT_FALSE(c->player->IsActiveFlag()) << "the rig is put away";
    EXPECT_EQ(Camera::Primary(), s->GetSceneObject().GetComponent<Camera>());
    EXPECT_NEAR(glm::distance(s->GetTransform().GetPosition(), eye), 0.0f, 1e-3f);
    // The rail is measured from the player's eye, because the scope is placed there before its
    // limits are set.
    EXPECT_FLOAT_EQ(s->maxX, eye.x + setup->rightLimit);
    EXPECT_FLOAT_EQ(s->minX, eye.x - setup->leftLimit);
    EXPECT_FLOAT_EQ(s->upY, -setup->seeDown);
    EXPECT_FLOAT_EQ(s->downY, setup->seeUp);
    EXPECT_FLOAT_EQ(s->windSpeed, -0.04f);
    EXPECT_FLOAT_EQ(s->distance, 0.0f);
    EXPECT_EQ(s->scope.Get(), c->sniperScope.Get());
    EXPECT_TRUE(s->scopeAnim);
    // The cast to a reference throws if the gun is of another type, which fails the test instead
    // of going on with null.
    EXPECT_TRUE(dynamic_cast<SelectedGun&>(*c->selectedGun).windMin30->IsActiveInScene());
}

}  // namespace
}  // namespace cw::test
