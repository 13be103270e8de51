// The kill cam in the story scene, played through the runner as a tester would: it follows only
// the shot that kills a level's last thug, any press ends it at once, the setting turns it off,
// and whichever way it goes the completion screen comes 4 s of game time after the last death,
// on the same frame, with the clock never slowed and the rig's own camera as it was.
#include "engine/automation/ScenarioRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/store/ProfileStore.h"
#include "game/level/DamageManager.h"
#include "game/combat/BulletFlight.h"
#include "game/combat/FirstPersonController.h"
#include "game/combat/FlyingBullet.h"
#include "game/combat/KillCam.h"
#include "game/level/GameStateManager.h"
#include "game/profile/BallisticsSetting.h"
#include "game/profile/KillCamSetting.h"
#include "engine/ui/UiGroup.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

namespace cw {
namespace {

// This frame length goes both to the runner and to Frame(), so frames counted in the tests turn
// into game time: the 4 s wait is about 240 frames.
constexpr double kStep = 1.0 / 60.0;
constexpr double kCompletionDelay = 4.0;

EngineOptions Options(const test::TempDir& dir) {
    EngineOptions options;
    options.dataDir = dir.path.string();
    options.echoLog = false;
    return options;
}

class KillCamTest : public ::testing::Test {
protected:
    // The verb is an out parameter that the tests have no use for; the returned result is what
    // they compare, such as true for a click that landed. Steps are assembled from string pieces,
    // so the joined text has to be valid JSON.
    Json Step(const std::string& step) {
        std::string verb;
        return runner.RunStep(Json::parse(step), verb);
    }
    // Story one's level `level` from its briefing's OK, with the kill cam set as given (or the
    // profile left without the entry).
    void StartLevel(int level, std::optional<bool> killCam) {
        // An empty setting writes nothing and removes nothing. A value from an earlier run would
        // stay, so a caller that wants the default must delete the key first.
        if (killCam) KillCamSetting::SetOn(*killCam);
        Time::SetTimeScale(1.0f);  // the runner's load leaves the last end screen's slowed clock
        // The level goes into the profile before the scene loads, and Shoot's paths must then name
        // the same level: level 2 goes with "Level 2/...".
        Step(R"({"set_prefs": {"Map": 1, "CurrentLevelOfStoryOne": )" + std::to_string(level) + "}}");
        Step(R"({"load": "StoryOne_Levels"})");
        Step(R"({"frames": 2})");
        // A failed ASSERT here leaves StartLevel alone; the calling test carries on and fails at
        // its own checks.
        ASSERT_EQ(Step(R"({"click": "Canvas/ObjectiveScreen/Panel/OkButton"})"), true);
        Step(R"({"frames": 5})");
    }
    // A headshot on the person at `path` below the level root; returns whether it died.
    bool Shoot(const std::string& path) {
        Step(R"({"seconds": 1.5})");  // the bolt has cycled since any earlier shot
        Step(R"({"aim": ")" + path + R"(/Body/Neck/Head"})");
        Step(R"({"frames": 2})");
        SceneObject* person = World::Current().Find(path);
        EXPECT_NE(person, nullptr) << path;
        // Looked up before firing, while the person still stands at the path. With nobody there it
        // stays empty, and the method reports false after the failed expectation instead of
        // dereferencing null.
        const Ref<DamageManager> target = person ? person->GetComponent<DamageManager>() : nullptr;
        Step(R"({"input": {"buttons": ["Fire1"]}, "frames": 1})");
        // Read after the one frame that fires, so the death has to happen within that frame. Each
        // call overwrites it, hit or miss, which leaves the time of the latest shot.
        deathTime = Time::GameTime();
        return target && target->isDead;
    }
    void Frame() { runner.AdvanceFrames(1, kStep); }
    // An empty reference counts as not shown, so a missing object and a hidden one look the same
    // to the caller.
    static bool Shown(const Ref<SceneObject>& o) { return o && o->IsActiveInScene(); }
    static bool CompletionShown() { return Shown(GameStateManager::instance->levelCompletedScreen); }
    static KillCam& Cam() { return *KillCam::instance.Get(); }

    test::TempDir data;
    // Members are built in the order they are declared and destroyed in reverse. The engine needs
    // the directory's path, and the runner needs both the engine and the output stream, so this
    // order must stay.
    Engine engine{Options(data)};
    std::ostringstream out;
    ScenarioRunner runner{engine, out, kStep};
    double deathTime = 0.0;
};

// =============================================================================================
// Watched, skipped, switched off: the same completion
// =============================================================================================

TEST_F(KillCamTest, WatchedSkippedOrOffTheCompletionComesFourSecondsAfterTheLastDeathOnTheSameFrame) {
    enum class Way { Watched, Skipped, Off, Default };
    const struct {
        const char* what;
        Way way;
        std::optional<bool> setting;
    } rows[] = {
        {"watched to its end", Way::Watched, true},
        {"skipped by a key half a second in", Way::Skipped, true},
        {"switched off", Way::Off, false},
        {"a profile without the entry has it on", Way::Default, std::nullopt},
    };
    std::optional<int> firstFrames;
    std::optional<glm::quat> firstAim;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.setting) ProfileStore::DeleteKey(KillCamSetting::KillCamPref);
        StartLevel(1, row.setting);
        Camera* rifle = Camera::Primary();
        ASSERT_NE(rifle, nullptr);
        ASSERT_TRUE(Shoot("Level 1/Thug1"));

        const bool plays = row.way != Way::Off;
        EXPECT_EQ(Cam().IsPlaying(), plays) << "from the frame of the killing shot";
        EXPECT_EQ(Camera::Viewing() != rifle, plays);
        EXPECT_EQ(World::Current().Find("KillCamFigure") != nullptr, plays) << "the thug stands again to fall";

        int frames = 0;
        int lastPlayingFrame = plays ? 0 : -1;
        while (!CompletionShown() && frames < 600) {
            if (row.way == Way::Skipped && frames == 30) {
                Step(R"({"input": {"keys": ["Q"]}, "frames": 1})");
                EXPECT_FALSE(Cam().IsPlaying()) << "a key ends it in its own frame";
                EXPECT_EQ(Camera::Viewing(), rifle);
            } else {
                EXPECT_EQ(Time::GetTimeScale(), 1.0f) << "the slow motion is the replay's own, not the game clock's";
                Frame();
            }
            ++frames;
            if (Cam().IsPlaying()) lastPlayingFrame = frames;
        }
        ASSERT_TRUE(CompletionShown());
        EXPECT_NEAR(Time::GameTime() - deathTime, kCompletionDelay, kStep + 1e-4);
        if (!firstFrames) firstFrames = frames;
        EXPECT_EQ(frames, *firstFrames) << "the completion frame does not depend on the kill cam";
        if (row.way == Way::Watched) {
            EXPECT_GT(lastPlayingFrame, 60) << "it plays for a while";
            EXPECT_LT(lastPlayingFrame, frames) << "and is over before the completion screen";
        }

        // Back at the rifle as it was: the completion screen is seen through the rig's camera.
        EXPECT_FALSE(Cam().IsPlaying());
        EXPECT_EQ(Camera::Primary(), rifle);
        EXPECT_EQ(Camera::Viewing(), rifle);
        EXPECT_TRUE(rifle->IsLive());
        const glm::quat aim = rifle->GetTransform().GetRotation();
        if (!firstAim) firstAim = aim;
        EXPECT_GT(std::abs(glm::dot(aim, *firstAim)), 1.0f - 1e-6f) << "aimed as without the kill cam";
        EXPECT_FALSE(Cam().view->GetSceneObject().IsActiveInScene());
        EXPECT_FALSE(Shown(Cam().overlay));
        EXPECT_EQ(World::Current().Find("KillCamFigure"), nullptr);
        const SceneObject* body = World::Current().Find("DeadThug");
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsActiveInScene()) << "the dead body lies in the thug's place";
    }
}

// =============================================================================================
// The picture
// =============================================================================================

TEST_F(KillCamTest, TheBulletFliesAlongTheShotsRayToTheHitPointWithTheCameraBehindItThenTheThugFalls) {
    StartLevel(1, true);
    const glm::vec3 head = World::Current().Find("Level 1/Thug1/Body/Neck/Head")->GetTransform().GetPosition();
    ASSERT_TRUE(Shoot("Level 1/Thug1"));
    const Ray ray = Camera::Primary()->RayThroughViewport(glm::vec3(0.5f, 0.5f, 0.0f));
    const float hitAt = glm::dot(head - ray.origin, ray.direction);
    SceneObject* bullet = Cam().bullet.Get();
    ASSERT_NE(bullet, nullptr);

    float last = -1.0f;
    float perFrame = 0.0f;  // the bullet's last step
    int inFlight = 0;
    for (; bullet->IsActiveInScene() && inFlight < 300; ++inFlight) {
        const glm::vec3 at = bullet->GetTransform().GetPosition();
        const float along = glm::dot(at - ray.origin, ray.direction);
        EXPECT_LT(glm::length(ray.GetPoint(along) - at), 1e-3f) << "on the shot's ray";
        EXPECT_GT(along, last) << "moving on towards the thug";
        EXPECT_LT(along, hitAt + 0.5f);
        EXPECT_LT(glm::dot(Camera::Viewing()->GetTransform().GetPosition() - ray.origin, ray.direction), along)
            << "the camera behind it";
        if (last >= 0.0f) perFrame = along - last;
        last = along;
        Frame();
    }
    EXPECT_GT(inFlight, 40) << "slow motion: the flight lasts well beyond a real bullet's";
    EXPECT_NEAR(last, hitAt, std::max(0.6f, perFrame + 0.2f)) << "the flight ends at the hit point, within a frame's step";

    const SceneObject* figure = World::Current().Find("KillCamFigure");
    ASSERT_NE(figure, nullptr);
    const glm::vec3 upright = figure->GetTransform().Up();
    Step(R"({"frames": 60})");
    ASSERT_TRUE(Cam().IsPlaying());
    EXPECT_LT(glm::dot(figure->GetTransform().Up(), upright), 0.5f) << "toppled well over";
}

// With the Marksman ballistics the replay follows the bullet's real flight: every point the kill
// cam's bullet passes lies on the path the bullet flew, which falls away below the line it left on.
TEST_F(KillCamTest, UnderMarksmanTheBulletFollowsItsRealFlightDropAndAll) {
    StartLevel(1, true);
    BallisticsSetting::SetMode(1);
    // Zoomed in, the breath held to still the sway, the sight on his head.
    Step(R"({"seconds": 1.5})");
    Step(R"({"input": {"buttons": ["Zoom"]}, "frames": 1})");
    Step(R"({"input": {"buttons": ["Run"]}, "frames": 60})");
    Step(R"({"aim": "Level 1/Thug1/Body/Neck/Head"})");
    Step(R"({"input": {"buttons": ["Run"]}, "frames": 2})");
    Step(R"({"input": {"buttons": ["Run", "Fire1"]}, "frames": 1})");
    FlyingBullet* flying = World::Current().FindFirst<FlyingBullet>();
    ASSERT_NE(flying, nullptr) << "a bullet in flight";
    const BulletPath path = flying->path;
    EXPECT_FALSE(Cam().IsPlaying()) << "nothing is struck before the bullet gets there";
    for (int i = 0; i < 30 && !Cam().IsPlaying(); ++i) Frame();
    ASSERT_TRUE(Cam().IsPlaying()) << "the bullet killed the last thug";

    // The nearest point of the flown path to `at`, by a golden-section search over the flight.
    const auto offPath = [&](const glm::vec3& at, float& when) {
        float lo = 0.0f, hi = 1.0f;
        for (int i = 0; i < 80; ++i) {
            const float a = lo + (hi - lo) * 0.382f, b = lo + (hi - lo) * 0.618f;
            if (glm::distance(path.PositionAt(a), at) < glm::distance(path.PositionAt(b), at)) hi = b;
            else lo = a;
        }
        when = (lo + hi) / 2.0f;
        return glm::distance(path.PositionAt(when), at);
    };
    const glm::vec3 line = glm::normalize(path.velocity);
    SceneObject* bullet = Cam().bullet.Get();
    ASSERT_NE(bullet, nullptr);
    float lastWhen = -1.0f;
    float fallen = 0.0f;
    int frames = 0;
    for (; bullet->IsActiveInScene() && frames < 300; ++frames) {
        const glm::vec3 at = bullet->GetTransform().GetPosition();
        float when = 0.0f;
        EXPECT_LT(offPath(at, when), 5e-3f) << "on the flown path, frame " << frames;
        EXPECT_GE(when, lastWhen);
        lastWhen = when;
        const glm::vec3 onLine = path.origin + line * glm::dot(at - path.origin, line);
        fallen = glm::dot(onLine - at, glm::vec3(0, 1, 0));
        Frame();
    }
    EXPECT_GT(frames, 40) << "slow motion still";
    EXPECT_GT(fallen, 0.02f) << "by the end it has fallen visibly below the line it left on";
}

// Story one's level 1 has its thug close by, level 6 far off: however far, the replay follows the
// bullet for 1.5 to 3 s, the thug's fall ends it, and all of it is over within the 4 s before the
// completion screen. Meanwhile the play screen is faded out (scope, controls, lines and all).
TEST_F(KillCamTest, ItFollowsTheBulletForOneAndAHalfToThreeSecondsThenTheFallWithThePlayScreenHidden) {
    const struct {
        int level;
        const char* thug;
    } rows[] = {{1, "Level 1/Thug1"}, {6, "Level 6/Thug1"}};
    float shortest = 1e9f, longest = 0.0f;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.thug);
        StartLevel(row.level, true);
        UiGroup* play = World::Current().Find("Canvas/GameplayScreen")->GetComponent<UiGroup>();
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(Shoot(row.thug));
        ASSERT_TRUE(Cam().IsPlaying());
        const float flight = Cam().GetFlightTime();
        EXPECT_GE(flight, 1.5f);
        EXPECT_LE(flight, 3.0f);
        shortest = std::min(shortest, flight);
        longest = std::max(longest, flight);

        const SceneObject* figure = World::Current().Find("KillCamFigure");
        ASSERT_NE(figure, nullptr);
        const glm::vec3 upright = figure->GetTransform().Up();
        double played = 0.0;
        bool fellWhilePlaying = false;
        while (Cam().IsPlaying() && played < 5.0) {
            EXPECT_EQ(float(play->alpha), 0.0f) << "the play screen shows over the replay at " << played << " s";
            EXPECT_FALSE(CompletionShown());
            if (played > flight) fellWhilePlaying = fellWhilePlaying || glm::dot(figure->GetTransform().Up(), upright) < 0.2f;
            Frame();
            played += kStep;
        }
        EXPECT_GT(played, flight + 0.5) << "no fall after the flight";
        EXPECT_LT(Time::GameTime() - deathTime, kCompletionDelay) << "it ran into the completion screen";
        EXPECT_TRUE(fellWhilePlaying) << "the thug had not fallen by the end";
        EXPECT_EQ(float(play->alpha), 1.0f) << "the play screen is back for the rest of the delay";
    }
    EXPECT_GT(longest, shortest) << "a farther thug makes a longer flight";
}

// The flight is what the shot hands over: a curved one (a bullet that rises and drops on its way,
// as a long shot's does) is followed along its curve, not along the straight line of the aim.
TEST_F(KillCamTest, ACurvedFlightHandedOverIsTheOneTheBulletFollows) {
    StartLevel(1, true);
    SceneObject* thug = World::Current().Find("Level 1/Thug1");
    Transform& head = World::Current().Find("Level 1/Thug1/Body/Neck/Head")->GetTransform();
    const glm::vec3 from = Camera::Primary()->GetTransform().GetPosition();
    const glm::vec3 to = head.GetPosition();
    BulletFlight flight;
    constexpr int kPoints = 21;
    constexpr float kRise = 1.5f;  // metres above the straight line at the middle
    for (int i = 0; i < kPoints; ++i) {
        const float u = float(i) / float(kPoints - 1);
        flight.points.push_back({u * 0.1f, glm::mix(from, to, u) + glm::vec3(0.0f, kRise * 4.0f * u * (1.0f - u), 0.0f)});
    }
    // As the rifle does in the frame of a killing shot: the flight, the hit, then the death.
    RayHitInfo hit;
    hit.point = to;
    hit.transform = &head;
    KillCam::NoteShot(flight, hit);
    thug->GetComponent<DamageManager>()->ApplyDamage(1000, 0);
    KillCam::NoteLastThugDown(thug);
    Frame();
    ASSERT_TRUE(Cam().IsPlaying());

    SceneObject* bullet = Cam().bullet.Get();
    // How far a point lies from a segment.
    const auto offSegment = [](const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
        const float u = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        return glm::length(p - glm::mix(a, b, u));
    };
    float highest = 0.0f;
    for (int frames = 0; bullet->IsActiveInScene() && frames < 300; ++frames) {
        const glm::vec3 at = bullet->GetTransform().GetPosition();
        float offCurve = 1e9f;
        for (std::size_t i = 1; i < flight.points.size(); ++i)
            offCurve = std::min(offCurve, offSegment(at, flight.points[i - 1].position, flight.points[i].position));
        EXPECT_LT(offCurve, 1e-3f) << "off the curve, frame " << frames;
        highest = std::max(highest, offSegment(at, from, to));
        Frame();
    }
    EXPECT_GT(highest, kRise * 0.8f) << "the bullet kept to the straight line";
}

// =============================================================================================
// Which deaths start it
// =============================================================================================

TEST_F(KillCamTest, OnlyTheKillOfTheLastThugStartsItNotAnEarlierOneNorOneAfterACitizenDied) {
    StartLevel(2, true);
    ASSERT_TRUE(Shoot("Level 2/Thug1"));
    // Two more frames, so that a start delayed past the killing frame would be noticed too.
    Step(R"({"frames": 2})");
    EXPECT_FALSE(Cam().IsPlaying()) << "a thug is still alive";
    ASSERT_TRUE(Shoot("Level 2/Thug2"));
    EXPECT_TRUE(Cam().IsPlaying()) << "the last thug";
    EXPECT_EQ(GameStateManager::instance->GetRunOutcome(), GameStateManager::RunOutcome::Completing);

    // Loading again gives a fresh run, so the kill cam shown above cannot be what keeps it from
    // playing here.
    StartLevel(2, true);
    ASSERT_TRUE(Shoot("Level 2/Citizen1"));
    EXPECT_FALSE(Cam().IsPlaying()) << "a citizen's death";
    ASSERT_TRUE(Shoot("Level 2/Thug1"));
    ASSERT_TRUE(Shoot("Level 2/Thug2"));
    Step(R"({"frames": 2})");
    EXPECT_FALSE(Cam().IsPlaying()) << "the last thug died, but the run is already failing";
    Step(R"({"seconds": 4})");
    EXPECT_TRUE(Shown(GameStateManager::instance->levelFailScreen));
}

TEST_F(KillCamTest, AClickOrTheSkipHandlerEndsItAndNothingStartsItAgain) {
    StartLevel(1, true);
    ASSERT_TRUE(Shoot("Level 1/Thug1"));
    Step(R"({"frames": 20})");
    ASSERT_TRUE(Cam().IsPlaying());
    // The see-through backdrop over the play screen takes the click.
    EXPECT_EQ(Step(R"({"click": "Canvas/KillCamView"})"), true);
    Step(R"({"frames": 1})");
    EXPECT_FALSE(Cam().IsPlaying());
    Step(R"({"frames": 30})");
    EXPECT_FALSE(Cam().IsPlaying()) << "once per run";

    StartLevel(1, true);
    ASSERT_TRUE(Shoot("Level 1/Thug1"));
    Step(R"({"call": "KillCam.Skip"})");
    EXPECT_FALSE(Cam().IsPlaying());
    EXPECT_EQ(Camera::Viewing(), Camera::Primary());
    Step(R"({"frames": 1})");
    EXPECT_EQ(World::Current().Find("KillCamFigure"), nullptr);
}

}  // namespace
}  // namespace cw
