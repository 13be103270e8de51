// The player rig: the shot and its reload rhythm, the hit record handed to the zone, the look with
// its inversion on difficulty 2 and its tilt clamp, the zoom's glide, and the walk.
#include "game/combat/FirstPersonController.h"
#include "game/profile/DesktopSettings.h"

#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "game/combat/GunInView.h"
#include "game/combat/ScopeView.h"
#include "game/level/GunTable.h"
#include "game/profile/AccessibilityPrefs.h"

#include "engine/core/Transform.h"
#include "engine/store/ProfileStore.h"
#include "game/profile/AimSettings.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/game/combat/RifleTestWorld.h"

#include <cmath>
#include <set>

namespace cw::test {
CW_REGISTER_TYPE(RecordingZone)

namespace {

// Fixture for the tests of the player rig. A test sets its preferences, builds the rig with
// MakeRig, feeds scripted input over frames of 0.01 s and then reads the rig, the camera and the
// record of played clips. Preferences that the rig reads on being enabled must be set before
// MakeRig or be followed by disabling and enabling it.
class RigTest : public RifleRangeTest {
protected:
    // The rig standing on the floor at the origin, looking along +z, with the scope set.
    FirstPersonController* MakeRig(bool withReloadClip = true) {
        Floor();
        scopeAnim = Scope();
        SceneObject* rig = W().CreateObject("Rig");
        // The centre lies at half the height, 1.8 / 2 = 0.9, so the bottom of the capsule is at
        // the object's origin. That is why the tests expect y near 0 for a rig standing on the
        // floor.
        rig->AddComponent<CharacterController>()->center = {0.0f, 0.9f, 0.0f};
        rig->GetComponent<CharacterController>()->height = 1.8f;
        rig->AddComponent<AudioSource>();
        SceneObject* reload = W().CreateObject("Reload", rig);
        // The reload has an audio source of its own on a child object, apart from the one on the
        // rig.
        AudioSource* reloadSource = reload->AddComponent<AudioSource>();
        SceneObject* eye = W().CreateObject("Eye", rig);
        eye->SetTag("PlayerView");
        // The eye is 1.6 above the rig's origin. Targets meant to be hit by a level shot are
        // therefore placed at y = 1.6.
        eye->GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        eye->AddComponent<Camera>();
        // Added after the capsule, the audio sources and the eye, so these parts already exist
        // when the controller comes to life.
        FirstPersonController* c = rig->AddComponent<FirstPersonController>();
        c->scope = &scopeAnim->GetSceneObject();
        c->source = reloadSource;
        c->shootClip = ClipRef{"shot"};
        // Leaving the clip out shortens the cycle to the bare wait, which lets the timing tests
        // measure that wait alone.
        if (withReloadClip) c->reloadClip = ClipRef{"reload"};
        c->m_FootstepSounds = {ClipRef{"footstep"}, ClipRef{"footstep_gravel"}};
        c->m_LandSound = ClipRef{"land"};
        c->m_JumpSound = ClipRef{"jump"};
        Frames(2);  // the first frame and a step of settling on the floor
        return c;
    }
    // Degrees turned from +z, positive to the right, so facing +x gives 90. The result is within
    // -180 to 180, so whole turns drop out of it.
    static float Yaw(const Transform& t) {
        const glm::vec3 f = t.Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // Degrees above the level line that the camera looks.
    static float Pitch(const Transform& t) { return glm::degrees(std::asin(std::clamp(t.Forward().y, -1.0f, 1.0f))); }
    // The look is split over two transforms: the rig itself carries the turn and the camera's
    // transform carries the tilt. Tests read yaw from the first and pitch from this one.
    static Transform& Eye(FirstPersonController& c) { return c.GetCamera()->GetTransform(); }

    // Set by MakeRig and null until then.
    Animator* scopeAnim = nullptr;
};

// =============================================================================================
// The shot
// =============================================================================================

TEST_F(RigTest, APressWithinTheReloadIsIgnoredAndAPressAfterItFiresAgain) {
    FirstPersonController* rig = MakeRig();
    RecordingZone* zone = Target({0.0f, 1.6f, 10.0f});
    ASSERT_TRUE(rig->canShoot);

    Press("Fire1");
    // Resolved in the frame of the press, before any waiting.
    ASSERT_EQ(zone->hits.size(), 1u);
    EXPECT_FALSE(rig->canShoot);
    EXPECT_EQ(Played("shot"), 1);
    EXPECT_EQ(scopeAnim->GetTriggerHistory(), std::vector<std::string>{"Shoot"});
    EXPECT_TRUE(scopeAnim->IsInState("Recoil"));

    Frames(10);  // 0.1 s later
    // This press comes about 0.11 s after the first, inside the 0.15 s wait. The 0.05 s played
    // afterwards carries the cycle past the end of the wait, so the reload clip must have started.
    Press("Fire1");
    EXPECT_EQ(zone->hits.size(), 1u) << "a press during the cycle fired";
    EXPECT_EQ(Played("shot"), 1);
    EXPECT_EQ(Played("reload"), 0);
    Play(0.05);
    EXPECT_EQ(Played("reload"), 1) << "the reload clip starts after the 0.15 s wait";
    EXPECT_FALSE(rig->canShoot);

    // The full cycle is 0.15 s of waiting and 0.55 s of reload clip, 0.70 s together, so another
    // second is well past it.
    Play(1.0);  // the 0.55 s reload clip has ended
    ASSERT_TRUE(rig->canShoot);
    Press("Fire1");
    EXPECT_EQ(zone->hits.size(), 2u);
    // Two triggers for three presses: the ignored one did not reach the scope's animator either.
    EXPECT_EQ(scopeAnim->GetTriggerHistory().size(), 2u);
}

TEST_F(RigTest, TheZoneGetsTheWholeHitRecordOfTheRayThroughTheScreenCentre) {
    FirstPersonController* rig = MakeRig();
    RecordingZone* zone = Target({0.0f, 1.6f, 10.0f});
    Press("Fire1");
    ASSERT_EQ(zone->hits.size(), 1u);
    const RayHitInfo& hit = zone->hits[0];
    const glm::vec3 eye = rig->GetCamera()->GetTransform().GetPosition();
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);  // the box's near face, straight ahead of the eye
    EXPECT_NEAR(hit.point.x, eye.x, 1e-3f);
    EXPECT_NEAR(hit.point.y, eye.y, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The ray starts on the camera's near plane, not at the eye itself, so the reported distance
    // is shorter than 9.5 by the near distance.
    EXPECT_NEAR(hit.distance, 9.5f - rig->GetCamera()->GetLens().nearDistance, 1e-2f);
    // The record must name the zone's own transform and collider, since the point and the normal
    // alone would not tell which object was struck.
    EXPECT_EQ(hit.transform, &zone->GetTransform());
    EXPECT_EQ(hit.collider, zone->GetSceneObject().GetComponent<BoxCollider>());
}

TEST_F(RigTest, AMissStillPlaysTheShotAndTheReloadCycle) {
    FirstPersonController* rig = MakeRig();
    RecordingZone* beside = Target({3.0f, 1.6f, 10.0f}, true, "Beside");
    Target({0.0f, 1.6f, 10.0f}, false, "Wall");  // in the line of fire, without a zone
    Press("Fire1");
    EXPECT_TRUE(beside->hits.empty());
    EXPECT_EQ(Played("shot"), 1);
    EXPECT_FALSE(rig->canShoot);
    // One second covers the 0.70 s of wait and reload clip, so the trigger has to be ready again
    // although nothing was hit.
    Play(1.0);
    EXPECT_EQ(Played("reload"), 1);
    EXPECT_TRUE(rig->canShoot);
}

TEST_F(RigTest, WithoutAReloadClipTheTriggerIsReadyRightAfterTheWait) {
    FirstPersonController* rig = MakeRig(false);
    Press("Fire1");  // one frame of 0.01 s
    // With the frame of the press this makes 0.13 s, still short of the 0.15 s wait. The next 0.04
    // s brings it to 0.17 s.
    Play(0.12);
    EXPECT_FALSE(rig->canShoot);
    Play(0.04);
    EXPECT_TRUE(rig->canShoot);
}

TEST_F(RigTest, TheWaitCountsGameTimeSoAPauseHoldsTheCycle) {
    FirstPersonController* rig = MakeRig(false);
    Press("Fire1");
    Time::SetTimeScale(0.0f);
    // A whole real second passes with the game clock standing still. A wait measured in real time
    // would have ended long before, and the trigger would be ready at the next check.
    PlayReal(1.0);
    EXPECT_FALSE(rig->canShoot);
    Time::SetTimeScale(1.0f);
    Play(0.2);
    EXPECT_TRUE(rig->canShoot);
}

// =============================================================================================
// The look
// =============================================================================================

TEST_F(RigTest, OnDifficultyTwoTheLookIsInvertedUntilTheSensitivityIsSetAndAgainWhenReenabled) {
    // Both preferences are written before the rig is made, because it takes them in when it is
    // enabled. The inversion shows up as a negative sign on both sensitivities.
    PlayerPrefsManager::SetSensitivity(0.5f);
    PlayerPrefsManager::SetGameDifficulty(2);
    FirstPersonController* rig = MakeRig();
    EXPECT_FLOAT_EQ(rig->m_MouseLook.XSensitivity, -0.5f);
    EXPECT_FLOAT_EQ(rig->m_MouseLook.YSensitivity, -0.5f);

    // Dragging right turns left; dragging up tilts down.
    Axes({{"Mouse X", 20.0f}, {"Mouse Y", 10.0f}});
    // The angle is the drag times the sensitivity: 20 * -0.5 = -10 of turn and 10 * -0.5 = -5 of
    // tilt.
    EXPECT_NEAR(Yaw(rig->GetTransform()), -10.0f, 1e-3f);
    EXPECT_NEAR(Pitch(Eye(*rig)), -5.0f, 1e-3f);

    // The settings screen's new sensitivity comes without the inversion.
    rig->SetSensitivity(0.5f);
    // The same drag now counts +10 and +5, which takes the view from -10 and -5 back to zero on
    // both axes.
    Axes({{"Mouse X", 20.0f}, {"Mouse Y", 10.0f}});
    EXPECT_NEAR(Yaw(rig->GetTransform()), 0.0f, 1e-3f);
    EXPECT_NEAR(Pitch(Eye(*rig)), 0.0f, 1e-3f);

    // Enabled again, the rig reads the difficulty again.
    rig->SetEnabled(false);
    rig->SetEnabled(true);
    EXPECT_FLOAT_EQ(rig->m_MouseLook.XSensitivity, -0.5f);
}

TEST_F(RigTest, OtherDifficultiesLookTheWayTheDragGoes) {
    for (const int difficulty : {0, 1, 3}) {
        PlayerPrefsManager::SetSensitivity(0.4f);
        PlayerPrefsManager::SetGameDifficulty(difficulty);
        FirstPersonController* rig = MakeRig();
        EXPECT_FLOAT_EQ(rig->m_MouseLook.XSensitivity, 0.4f) << "difficulty " << difficulty;
        // The turn is measured as a difference, so the expected 10 * 0.4 = 4 degrees does not
        // depend on where the new rig started.
        const float before = Yaw(rig->GetTransform());
        Axes({{"Mouse X", 10.0f}});
        EXPECT_NEAR(Yaw(rig->GetTransform()) - before, 4.0f, 1e-3f) << "difficulty " << difficulty;
        // Removed at once, so the rig of the next difficulty is the only one taking the scripted
        // input.
        W().DestroyImmediate(&rig->GetSceneObject());
    }
}

TEST_F(RigTest, TheTiltStopsAtStraightUpAndDownWhileTheTurnIsUnlimited) {
    PlayerPrefsManager::SetSensitivity(1.0f);
    FirstPersonController* rig = MakeRig();
    // The second argument is the number of frames, so this asks for 5 * 50 = 250 degrees and must
    // stop at 90.
    Axes({{"Mouse Y", 50.0f}}, 5);  // 250 degrees up asked for
    EXPECT_NEAR(Pitch(Eye(*rig)), 90.0f, 0.05f);
    Axes({{"Mouse Y", -50.0f}}, 8);
    EXPECT_NEAR(Pitch(Eye(*rig)), -90.0f, 0.05f);
    // The tilt goes from the limit of -90 up by 30 to -60. Had the excess been added up, the sum
    // would be 250 - 400 + 30 = -120 and the view would still be stuck at the lower limit.
    Axes({{"Mouse Y", 30.0f}});
    EXPECT_NEAR(Pitch(Eye(*rig)), -60.0f, 0.05f) << "the clamp kept no wind-up beyond the limit";

    // Three whole turns and a quarter to the right: facing +x.
    Axes({{"Mouse X", 45.0f}}, 26);
    EXPECT_NEAR(Yaw(rig->GetTransform()), 90.0f, 0.05f);
}

TEST_F(RigTest, ATurnMadeFromOutsideIsKeptAndTheLookGoesOnFromIt) {
    PlayerPrefsManager::SetSensitivity(1.0f);
    FirstPersonController* rig = MakeRig();
    rig->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    Eye(*rig).SetLocalRotation(glm::angleAxis(glm::radians(-10.0f), glm::vec3(1, 0, 0)));  // 10 degrees up
    // A frame without input is the real test here: a look that kept its own angles and wrote them
    // back would wipe out the rotations just set.
    Frames(1);
    EXPECT_NEAR(Yaw(rig->GetTransform()), 30.0f, 1e-3f) << "the look undid the turn";
    // At sensitivity 1 the drag adds 5 to each angle, giving 30 + 5 = 35 of turn and 10 + 5 = 15
    // of tilt.
    Axes({{"Mouse X", 5.0f}, {"Mouse Y", 5.0f}});
    EXPECT_NEAR(Yaw(rig->GetTransform()), 35.0f, 1e-3f);
    EXPECT_NEAR(Pitch(Eye(*rig)), 15.0f, 1e-3f);
}

// =============================================================================================
// The zoom
// =============================================================================================

struct ZoomCase {
    bool zoomed;
    float startFov;
    float dt;  // game seconds of the frame (a real frame is at most a third of a second)
    float expectedFov;
};

// Runs one frame of the glide for each case, from a chosen field of view and zoom state.
class RigZoom : public RigTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(RigZoom, TheFieldOfViewGlidesTowardsItsTargetAndALongFrameLandsOnIt) {
    const ZoomCase z = GetParam();
    FirstPersonController* rig = MakeRig();
    // The state is set directly instead of through a press, so the single frame played below is
    // all the gliding that is measured.
    rig->zoomToggle = z.zoomed;
    rig->GetCamera()->fieldOfView = z.startFov;
    // Real frames are capped, so a long game frame is made by speeding the clock up fourfold and
    // playing a quarter of dt. A game step of 0.6 s needs a real frame of 0.15 s.
    Time::SetTimeScale(4.0f);
    Frames(1, z.dt / 4.0f);
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(rig->GetCamera()->fieldOfView, z.expectedFov, 1e-3f);
    EXPECT_FLOAT_EQ(rig->zoomFOV, rig->GetCamera()->fieldOfView);
}

// A frame closes the fraction t of the gap to the target, with t = 2 * dt zooming in and dt
// zooming out, limited to 1. For 0.01 s the gap of 45 shrinks by 45 * 0.02 = 0.9 going in and by
// 45 * 0.01 = 0.45 going out. Without the limit, 0.6 s would overshoot 15 and end at 60 - 54 = 6.
INSTANTIATE_TEST_SUITE_P(Cases, RigZoom,
                         ::testing::Values(ZoomCase{true, 60.0f, 0.6f, 15.0f},          // t = 1.2, clamped
                                           ZoomCase{true, 60.0f, 0.01f, 60.0f - 0.9f},  // twice the step in
                                           ZoomCase{false, 15.0f, 0.01f, 15.0f + 0.45f},
                                           ZoomCase{false, 15.0f, 1.5f, 60.0f}));

TEST_F(RigTest, EachZoomPressFlipsTheZoom) {
    FirstPersonController* rig = MakeRig();
    Press("Zoom");
    EXPECT_TRUE(rig->zoomToggle);
    // The glide nears its target without quite reaching it: after 4 s roughly 45 * e^-8, about
    // 0.015, is left of the gap. Hence a tolerance and not an exact comparison.
    Play(4.0);
    EXPECT_NEAR(rig->GetCamera()->fieldOfView, 15.0f, 0.1f);
    Press("Zoom");
    EXPECT_FALSE(rig->zoomToggle);
}

// The run's field-of-view kick belongs to the hip view: starting or stopping a run while zoomed,
// or zooming in while a kick is under way, leaves the magnification alone.
TEST_F(RigTest, RunningThroughTheScopeNeverMovesTheMagnification) {
    FirstPersonController* rig = MakeRig();
    input->Hold(ScriptedInput{.axes = {{"Vertical", 1.0f}}}, 100);
    Frames(100);
    input->Hold(ScriptedInput{.axes = {{"Vertical", 1.0f}}, .keys = {KeyCode::LeftShift}}, 20);
    Frames(20);  // the kick has begun widening the hip view
    Press("Zoom");
    // Written straight into the camera to skip the glide, so that whatever widens the view from
    // here on is a kick and not the rest of the zoom.
    rig->GetCamera()->fieldOfView = 15.0f;  // settled
    float widest = 0.0f;
    // Even rounds hold Shift and odd rounds let it go, so both starts and stops of a run fall into
    // the watched time.
    for (int run = 0; run < 4; ++run) {  // keep running, stop, run again: kicks would start and end
        input->Hold(ScriptedInput{.axes = {{"Vertical", 1.0f}}, .keys = run % 2 ? std::vector<KeyCode>{} : std::vector<KeyCode>{KeyCode::LeftShift}}, 60);
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            // The maximum over all frames is kept, because a kick that rose and fell again within
            // a round would not show at its end.
            widest = std::max(widest, rig->GetCamera()->fieldOfView);
        }
    }
    EXPECT_NEAR(widest, 15.0f, 1e-3f);
}

// The settings' field of view is the unzoomed view: the rig starts at it, follows a change made
// during play at once, and the zoom keeps the gun's magnification.
TEST_F(RigTest, TheFieldOfViewSettingIsTheUnzoomedViewAndTheZoomKeepsItsMagnification) {
    DesktopSettings::SetFieldOfView(90);
    FirstPersonController* rig = MakeRig();
    EXPECT_FLOAT_EQ(rig->GetCamera()->fieldOfView, 90.0f);
    Press("Zoom");
    Play(4.0);
    EXPECT_NEAR(rig->GetCamera()->fieldOfView, 15.0f, 0.1f);
    // Changed while zoomed, so the new value first matters as the target of the zoom out that
    // follows.
    DesktopSettings::SetFieldOfView(75);  // from the pause screen's settings, say
    Press("Zoom");
    // The gap from 15 to 75 is 60, and after 8 s at this pace about 60 * e^-8 = 0.02 of it
    // remains, within the tolerance.
    Play(8.0);  // zooming out glides at half the pace
    EXPECT_NEAR(rig->GetCamera()->fieldOfView, 75.0f, 0.1f);
    // maxFOV is what the view glides to while zoomed, and neither change of the setting may touch
    // it.
    EXPECT_FLOAT_EQ(rig->maxFOV, 15.0f);
}

// --- the gun's magnifications ------------------------------------------------------------------

class RigZoomSteps : public RigTest {
protected:
    // The rig with a table of three guns (two steps, three steps, none) and gun `gun` chosen.
    FirstPersonController* MakeSteppingRig(int gun) {
        PlayerPrefsManager::SetCurrentlySelectedGun(gun);
        auto table = std::make_shared<GunTable>();
        // The third gun keeps an empty list of steps, which is the case of a gun without
        // magnifications of its own.
        table->guns.resize(3);
        table->guns[0].zoomSteps = {15.0f, 10.0f};
        table->guns[1].zoomSteps = {15.0f, 8.0f, 4.0f};
        FirstPersonController* rig = MakeRig();
        rig->guns = table;
        rig->zoomGlideSpeed = 20.0f;  // as the player rig has it
        // MakeRig has already enabled the rig, before it had the table. Enabling it again makes it
        // read the steps from the table just given.
        rig->SetEnabled(false);
        rig->SetEnabled(true);  // the chosen gun is read when the rig is enabled
        return rig;
    }
    // One notch is 0.1 on the wheel axis, so Wheel(3) sends 0.3 in a single frame and Wheel(0.5f)
    // sends half a notch.
    void Wheel(float notches) { Axes({{"Mouse ScrollWheel", notches * 0.1f}}); }
};

TEST_F(RigZoomSteps, WhileZoomedTheWheelStepsUpAndDownAndStopsAtEitherEnd) {
    FirstPersonController* rig = MakeSteppingRig(1);
    Wheel(1);
    EXPECT_EQ(rig->maxFOV, 15.0f) << "not zoomed: the wheel is not the scope's";
    Press("Zoom");
    EXPECT_EQ(rig->maxFOV, 15.0f) << "a zoom press lands on the widest step";
    // Each row goes on from the one before, over the steps 15, 8 and 4. Three notches from 15 stop
    // at 4 after two steps. The first half notch backwards changes nothing and the second
    // completes a notch, giving 8.
    const struct {
        float notches;
        float fov;
    } steps[] = {{1, 8}, {1, 4}, {1, 4}, {-1, 8}, {-1, 15}, {-1, 15}, {3, 4}, {-0.5f, 4}, {-0.5f, 8}};
    for (const auto& step : steps) {
        Wheel(step.notches);
        EXPECT_EQ(rig->maxFOV, step.fov) << "after " << step.notches << " notches";
    }
    // From 8, one of the five notches reaches 15 and the other four must be dropped. The two
    // halves then make one notch inwards, to 8; with the four kept, the view would stay at 15.
    Wheel(-5);
    Wheel(0.5f);
    Wheel(0.5f);
    EXPECT_EQ(rig->maxFOV, 8.0f) << "scrolling past the end banks nothing";
    Play(0.5);
    EXPECT_NEAR(rig->GetCamera()->fieldOfView, 8.0f, 0.1f) << "the view glides to the step";
}

TEST_F(RigZoomSteps, ThePadsShouldersStepToo) {
    FirstPersonController* rig = MakeSteppingRig(1);
    Press("Zoom");
    Press("ZoomStepIn");
    Press("ZoomStepIn");
    EXPECT_EQ(rig->maxFOV, 4.0f);
    Press("ZoomStepOut");
    EXPECT_EQ(rig->maxFOV, 8.0f);
}

TEST_F(RigZoomSteps, EachGunHasItsOwnStepsReadWhenTheRigIsEnabled) {
    FirstPersonController* rig = MakeSteppingRig(0);
    // Pressed once for all the guns. The wheel steps only while zoomed, so the zoom has to outlast
    // the disabling and enabling in the loop for the later guns to reach their deepest step.
    Press("Zoom");
    const struct {
        int gun;
        float deepest;
    } guns[] = {{0, 10.0f}, {1, 4.0f}, {2, 15.0f}, {7, 15.0f}};  // 2: no steps; 7: past the table
    for (const auto& g : guns) {
        PlayerPrefsManager::SetCurrentlySelectedGun(g.gun);
        rig->SetEnabled(false);
        rig->SetEnabled(true);
        EXPECT_EQ(rig->maxFOV, 15.0f) << "gun " << g.gun << " starts at its widest step";
        // Five notches are more than any gun here has steps, so the result is its last step. A gun
        // without steps, or one outside the table, has nothing to step to and stays at 15.
        Wheel(5);
        EXPECT_EQ(rig->maxFOV, g.deepest) << "gun " << g.gun;
    }
}

// =============================================================================================
// The walk
// =============================================================================================

TEST_F(RigTest, WalksWhereItFacesWithFootstepsAndRunsFasterWithShift) {
    FirstPersonController* rig = MakeRig();
    const glm::vec3 start = rig->GetTransform().GetPosition();
    input->Hold(ScriptedInput{.axes = {{"Vertical", 1.0f}}}, 100);
    Frames(100);  // one second
    const glm::vec3 walked = rig->GetTransform().GetPosition() - start;
    // The walk lasts exactly one second, so the distance covered can be compared with the speed
    // directly. The tolerance leaves room for frames that do not move at full speed.
    EXPECT_NEAR(walked.z, rig->m_WalkSpeed, 0.4f);
    EXPECT_NEAR(walked.x, 0.0f, 0.01f);
    EXPECT_NEAR(rig->GetTransform().GetPosition().y, 0.0f, 0.1f) << "the rig left the floor";
    EXPECT_GT(Played("footstep") + Played("footstep_gravel"), 0);
    EXPECT_TRUE(rig->m_IsWalking);

    // The run is measured from here, so the distance already walked does not count towards it.
    const glm::vec3 mid = rig->GetTransform().GetPosition();
    input->Hold(ScriptedInput{.axes = {{"Vertical", 1.0f}}, .keys = {KeyCode::LeftShift}}, 100);
    Frames(100);
    EXPECT_FALSE(rig->m_IsWalking);
    EXPECT_NEAR((rig->GetTransform().GetPosition() - mid).z, rig->m_RunSpeed, 0.6f);
}

// Each facing and walk key moves the character along its own forward or right direction, never
// along one world line (the ground probe once met the rig's own capsule and flattened every step
// onto the z axis).
TEST_F(RigTest, EachWalkKeyMovesAlongTheWayTheCharacterFaces) {
    FirstPersonController* rig = MakeRig();
    rig->GetSceneObject().GetComponent<CharacterController>()->radius = 0.4f;  // the player rig's capsule
    // One walk key as an axis and its value, with the direction it should give before the
    // character's turn is applied.
    struct Key {
        const char* axis;
        float value;
        glm::vec3 local;  // the direction in the character's own terms
    } const keys[] = {
        {"Vertical", 1.0f, {0, 0, 1}},    // forward
        {"Vertical", -1.0f, {0, 0, -1}},  // back
        {"Horizontal", 1.0f, {1, 0, 0}},  // right
        {"Horizontal", -1.0f, {-1, 0, 0}},  // left
    };
    for (const float facing : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f}) {
        for (const Key& key : keys) {
            SCOPED_TRACE(std::to_string(int(facing)) + " degrees, " + key.axis + " " + std::to_string(int(key.value)));
            const glm::quat turn = glm::angleAxis(glm::radians(facing), glm::vec3(0, 1, 0));
            // Position and facing are reset for each key, so no case inherits a drift from the
            // last, and two frames let the rig settle before the start is taken.
            rig->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
            rig->GetTransform().SetRotation(turn);
            Frames(2);
            const glm::vec3 start = rig->GetTransform().GetPosition();
            input->Hold(ScriptedInput{.axes = {{key.axis, key.value}}}, 50);
            Frames(50);
            const glm::vec3 walked = rig->GetTransform().GetPosition() - start;
            // Height is left out, as settling on the floor would otherwise tilt the direction. The
            // length check that follows also guards the normalisation, which means nothing for a
            // vector near zero.
            const glm::vec3 flat{walked.x, 0.0f, walked.z};
            ASSERT_GT(glm::length(flat), 1.0f) << "the rig hardly moved";
            // Turns the key's direction into the world: facing 90 degrees, forward (0, 0, 1)
            // becomes (1, 0, 0). A dot product above 0.99 allows about 8 degrees of error.
            const glm::vec3 want = turn * key.local;
            EXPECT_GT(glm::dot(glm::normalize(flat), want), 0.99f)
                << "walked (" << flat.x << ", " << flat.z << ") where (" << want.x << ", " << want.z << ") was wanted";
        }
    }
}

TEST_F(RigTest, AJumpLeavesTheGroundAndTheLandingIsHeard) {
    FirstPersonController* rig = MakeRig();
    EXPECT_EQ(Played("land"), 0) << "standing on the floor from the start is no landing";
    // The button is pressed over five frames, and the single jump sound shows that holding it does
    // not start a second jump.
    Press("Jump", 5);
    EXPECT_EQ(Played("jump"), 1);
    EXPECT_GT(rig->GetTransform().GetPosition().y, 0.1f);
    // Two seconds are enough to rise and fall back, and the exact count of one rejects a landing
    // sound repeated while standing.
    Play(2.0);
    EXPECT_NEAR(rig->GetTransform().GetPosition().y, 0.0f, 0.1f);
    EXPECT_EQ(Played("land"), 1);
}

TEST_F(RigTest, FootstepsNeverRepeatTheClipPlayedLast) {
    FirstPersonController* rig = MakeRig();
    const std::set<std::string> clips = {"footstep", "footstep_gravel", "click"};
    // Three clips, so that avoiding the last one still leaves a choice; with two, the clips would
    // simply alternate.
    rig->m_FootstepSounds = {ClipRef{"footstep"}, ClipRef{"footstep_gravel"}, ClipRef{"click"}};
    rig->m_StepInterval = 0.5f;
    input->Hold(ScriptedInput{.axes = {{"Vertical", 1.0f}}}, 300);
    Frames(300);
    std::vector<std::string> steps;
    // The mixer keeps its plays in order, and the filter leaves out other sounds. More than five
    // steps are demanded first, since a short list would pass the comparison without proving much.
    for (const PlayRecord& r : AudioSystem::GetMixer().GetPlayed())
        if (clips.count(r.clipName)) steps.push_back(r.clipName);
    ASSERT_GT(steps.size(), 5u);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NE(steps[i], steps[i - 1]) << "step " << i;
}

// =============================================================================================
// Reduced motion (accessibility): off by default; on, no head bob, run kick or recoil shake
// =============================================================================================

class RigMotion : public RigTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RigMotion, WalkingAndRunningBobTheCameraAndKickTheViewUnlessMotionIsReduced) {
    const bool reduced = GetParam();
    AccessibilityPrefs::SetReducedMotion(reduced);
    FirstPersonController* rig = MakeRig();
    // Taken after MakeRig has let the rig settle, so the distances below hold only the camera's
    // movement against the rig and not the walk.
    const glm::vec3 rest = Eye(*rig).GetLocalPosition();
    float farthest = 0.0f, widest = 0.0f;
    // Holds forward with the given keys and samples after every frame. The two maxima live outside
    // the lambda, so they cover the walk and the run together.
    auto watch = [&](int frames, std::vector<KeyCode> keys) {
        input->Hold(ScriptedInput{.axes = {{"Vertical", 1.0f}}, .keys = std::move(keys)}, frames);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            farthest = std::max(farthest, glm::length(Eye(*rig).GetLocalPosition() - rest));
            widest = std::max(widest, rig->GetCamera()->fieldOfView);
        }
    };
    watch(100, {});
    watch(100, {KeyCode::LeftShift});  // the run starts: the kick widens the view
    EXPECT_GT(Played("footstep") + Played("footstep_gravel"), 0) << "the walk itself goes on";
    if (reduced) {
        EXPECT_LT(farthest, 1e-4f) << "the camera bobbed";
        // 60 is the unzoomed field of view here, so a reduced rig may not exceed it beyond
        // rounding.
        EXPECT_LE(widest, 60.0f + 1e-3f) << "the run kicked the field of view";
    } else {
        EXPECT_GT(farthest, 0.02f) << "no head bob";
        EXPECT_GT(widest, 61.0f) << "no field-of-view kick";
    }
}

TEST_P(RigMotion, AShotShakesTheOverlayAndTheGunInViewUnlessMotionIsReduced) {
    const bool reduced = GetParam();
    AccessibilityPrefs::SetReducedMotion(reduced);
    FirstPersonController* rig = MakeRig();
    SceneObject& scope = scopeAnim->GetSceneObject();
    scope.AddComponent<UiRect>()->offset = {0.0f, 0.0f};
    scope.AddComponent<UiGroup>();
    // A kick of 30 gives the overlay something to show: without reduced motion its offset must
    // exceed 10 in the frame of the shot.
    scope.AddComponent<ScopeView>()->recoilKick = 30.0f;
    SceneObject* mount = W().CreateObject("GunMount", &rig->GetCamera()->GetSceneObject());
    mount->GetTransform().SetLocalPosition({0.2f, -0.2f, 0.4f});
    W().CreateObject("Model", mount);
    mount->AddComponent<GunInView>()->model = mount->GetChildren()[0].get();
    // The overlay and gun components were added after MakeRig had played its frames, so they get
    // two of their own before the shot.
    Frames(2);
    Press("Fire1");
    const float overlay = scope.GetComponent<UiRect>()->offset.y;
    // The mount rests at z = 0.4 in front of the eye, so a positive value means the gun has moved
    // back towards the player.
    const float gunBack = 0.4f - mount->GetTransform().GetLocalPosition().z;
    EXPECT_EQ(Played("shot"), 1) << "the shot itself is the same";
    EXPECT_TRUE(scopeAnim->IsInState("Recoil")) << "the recoil still cycles";
    if (reduced) {
        EXPECT_FLOAT_EQ(overlay, 0.0f);
        EXPECT_NEAR(gunBack, 0.0f, 1e-5f);
    } else {
        EXPECT_GT(overlay, 10.0f);
        EXPECT_GT(gunBack, 0.02f);
    }
}

// Names the two runs, since GoogleTest would otherwise tell them apart by index alone.
INSTANTIATE_TEST_SUITE_P(Setting, RigMotion, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Reduced" : "Default"; });

}  // namespace
}  // namespace cw::test

// =============================================================================================
// The player's aim settings
// =============================================================================================

namespace cw::test {
namespace {

TEST_F(RigTest, TheZoomedLookFactorCountsOnlyWhileZoomedAndAChangeCountsAtOnce) {
    PlayerPrefsManager::SetSensitivity(1.0f);
    AimSettings::SetScopedSensitivity(0.25f);
    FirstPersonController* rig = MakeRig();
    Axes({{"Mouse X", 20.0f}});
    EXPECT_NEAR(Yaw(rig->GetTransform()), 20.0f, 1e-3f) << "not zoomed: the factor does not count";
    Press("Zoom");
    // Zoomed, the drag is scaled by both factors: 20 * 1 * 0.25 = 5 brings the turn to 25, and 8 *
    // 0.25 = 2 is the tilt. After the change to 0.5 the same drag adds 10, and unzoomed again it
    // adds the full 20, ending at 55.
    Axes({{"Mouse X", 20.0f}, {"Mouse Y", 8.0f}});
    EXPECT_NEAR(Yaw(rig->GetTransform()), 25.0f, 1e-3f);
    EXPECT_NEAR(Pitch(Eye(*rig)), 2.0f, 1e-3f);
    AimSettings::SetScopedSensitivity(0.5f);  // changed during the level
    Axes({{"Mouse X", 20.0f}});
    EXPECT_NEAR(Yaw(rig->GetTransform()), 35.0f, 1e-3f);
    Press("Zoom");
    Axes({{"Mouse X", 20.0f}});
    EXPECT_NEAR(Yaw(rig->GetTransform()), 55.0f, 1e-3f);
}

struct InversionCase {
    int difficulty;
    bool invertX, invertY;
    // The expected signs for a drag to the right and up, where 1 is the plain direction and -1 the
    // inverted one.
    float yawSign, pitchSign;  // of a drag right and up
};

TEST_F(RigTest, ThePlayersInversionsCombineWithDifficultyTwos) {
    // Difficulty 2 flips both axes and the player's own setting flips one, so two flips cancel. In
    // the row with difficulty 2 and only X inverted, the turn is plain again while the tilt stays
    // inverted.
    const InversionCase cases[] = {
        {1, false, false, 1, 1}, {1, true, false, -1, 1}, {1, false, true, 1, -1},
        {2, false, false, -1, -1}, {2, true, false, 1, -1}, {2, true, true, 1, 1},
    };
    for (const InversionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " invert " << c.invertX << c.invertY);
        PlayerPrefsManager::SetSensitivity(0.5f);
        PlayerPrefsManager::SetGameDifficulty(c.difficulty);
        // Cleared before the rig is built, so nothing remains from the previous row and the values
        // set afterwards are true changes during play.
        AimSettings::SetInvertLookX(false);
        AimSettings::SetInvertLookY(false);
        FirstPersonController* rig = MakeRig();
        // Set during the level: they count from the next frame.
        AimSettings::SetInvertLookX(c.invertX);
        AimSettings::SetInvertLookY(c.invertY);
        const float yaw = Yaw(rig->GetTransform());
        Axes({{"Mouse X", 20.0f}, {"Mouse Y", 10.0f}});
        EXPECT_NEAR(Yaw(rig->GetTransform()) - yaw, 10.0f * c.yawSign, 1e-3f);
        EXPECT_NEAR(Pitch(Eye(*rig)), 5.0f * c.pitchSign, 1e-3f);
        W().DestroyImmediate(&rig->GetSceneObject());
    }
}

TEST_F(RigTest, HeldZoomLastsWhileZoomIsHeldAndTogglingStaysTheDefault) {
    FirstPersonController* rig = MakeRig();
    AimSettings::SetZoomHold(true);
    input->Hold(ScriptedInput{.buttons = {"Zoom"}}, 3);
    Frames(3);
    EXPECT_TRUE(rig->zoomToggle);
    // The scripted hold covered three frames, so this one runs with the button released.
    Frames(1);
    EXPECT_FALSE(rig->zoomToggle) << "let go: zoomed out";
    Press("Zoom");
    EXPECT_TRUE(rig->zoomToggle);
    Frames(1);
    EXPECT_FALSE(rig->zoomToggle) << "a tap zooms only while it lasts";

    AimSettings::SetZoomHold(false);
    // The press spans two frames but must flip the zoom once; flipping it in each frame would end
    // zoomed out.
    Press("Zoom", 2);
    EXPECT_TRUE(rig->zoomToggle) << "toggled: a press flips it and it stays";
}

TEST_F(RigTest, ARebindingKeptInTheProfileIsUsedAfterTheProfileIsReadAgain) {
    InputBindings b;
    b.BindKey("Fire1", KeyCode::G);
    AimSettings::SetBindings(b);
    // As after a restart: the store opened anew, the input at its defaults.
    KeyValueStore* store = ProfileStore::GetStore();
    // The path is copied before the store is closed, then used to open the same file. What the rig
    // finds afterwards has therefore gone through the file and not just through memory.
    const std::filesystem::path file = store->File();
    store->Close();
    ASSERT_TRUE(store->Open(file));
    // Puts the input back to its defaults, so the G key can work later only if the rig takes the
    // binding from the profile.
    Input::SetBindings(InputBindings::Defaults());

    FirstPersonController* rig = MakeRig();
    RecordingZone* zone = Target({0.0f, 1.6f, 10.0f});
    input->Hold(ScriptedInput{.keys = {KeyCode::F}}, 1);
    Frames(1);
    EXPECT_TRUE(zone->hits.empty()) << "the old key still fires";
    // The trigger is still ready, so the old key did not even start a shot that missed.
    EXPECT_TRUE(rig->canShoot);
    input->Hold(ScriptedInput{.keys = {KeyCode::G}}, 1);
    Frames(1);
    EXPECT_EQ(zone->hits.size(), 1u) << "the rebound key does not fire";
}

// The entry is read again only when the profile changed, but every change counts, whoever made
// it: here one written straight into the store between two frames (taken up by that frame, so
// it drives the input from the frame after).
TEST_F(RigTest, ABindingWrittenStraightIntoTheProfileIsTakenUpAtOnce) {
    FirstPersonController* rig = MakeRig();
    RecordingZone* zone = Target({0.0f, 1.6f, 10.0f});
    // These frames pass with the profile unchanged, so the write that follows has to be noticed as
    // a change and is not picked up by a first reading.
    Frames(2);
    ProfileStore::SetString(AimSettings::InputBindingsPref, "Fire1=G|RightTrigger");
    Frames(1);
    // The binding is checked before any key is used, and the message prints all bindings, so a
    // failed take-up is told apart from a shot that did not fire.
    ASSERT_EQ(Input::GetBindings().Find("Fire1")->keys, std::vector<KeyCode>{KeyCode::G}) << Input::GetBindings().ToText();
    input->Hold(ScriptedInput{.keys = {KeyCode::F}}, 1);
    Frames(1);
    EXPECT_TRUE(zone->hits.empty()) << "the old key still fires";
    EXPECT_TRUE(rig->canShoot);
    input->Hold(ScriptedInput{.keys = {KeyCode::G}}, 1);
    Frames(1);
    EXPECT_EQ(zone->hits.size(), 1u) << "the key written into the profile does not fire";
}

}  // namespace
}  // namespace cw::test
