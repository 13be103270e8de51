// The runner's verbs for calling handlers of any argument count, paths of repeated names, finding
// instances, aiming, the transform and the enabled switch, sounds and advert requests.
#include "engine/automation/ScenarioRunner.h"
#include "engine/runtime/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/OutsideTurnListener.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/services/AdsService.h"
#include "engine/services/Banner.h"
#include "engine/services/InterstitialAd.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace cw {
namespace {

// Drives the engine through JSON scripts and checks the JSON lines the runner writes, which the
// tests index by step, counting from 0. Run builds a new engine for each script, so it suits cases
// that a script can describe completely. A derived fixture adds a scene with repeated names, a
// camera rig and sound sources, and a registered clip for them. The live fixture at the end keeps
// one engine and one runner over several scripts, so that C++ code can act on adverts and the
// mixer between them.
class RunnerVerbs : public ::testing::Test {
protected:
    // Runs the script; every line is kept in `lines`, the values in `values`.
    int Run(const std::string& script) {
        // Every Run has its own engine, but all the runs of one test share the same temporary data
        // directory.
        EngineOptions options;
        options.dataDir = data.path.string();
        options.echoLog = false;
        Engine engine(options);
        // The engine's world holds the clips, so clips a case needs are added once it exists.
        if (prepare) prepare();
        std::ostringstream out;
        ScenarioRunner runner(engine, out);
        const int code = runner.Run(Json::parse(script));
        lines.clear();
        std::istringstream in(out.str());
        // Each line of output has to be a complete JSON document; parse throws on anything else
        // and the test fails.
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return code;
    }
    // Uses at for both lookups, so a step that wrote no line or gave no "value" throws instead of
    // passing as null. Copy the result if it is needed after another Run, which empties lines.
    const Json& Value(std::size_t step) const { return lines.at(step).at("value"); }
    // Empty when there is no output or the last line has no error, so it can be streamed into any
    // failure message.
    std::string LastError() const { return lines.empty() ? "" : lines.back().value("error", ""); }

    test::TempDir data;
    std::vector<Json> lines;
    std::function<void()> prepare;
};

TEST_F(RunnerVerbs, TheProfileGatewaysOperationsAreCalledWithTheirArgumentsAndGiveTheirResults) {
    ASSERT_EQ(Run(R"([
        {"set_prefs": {"Cash": 100}},
        {"call": "PlayerPrefsManager.SetCash", "args": [5]},
        {"call": "PlayerPrefsManager.SetUnlockGun", "args": [12, 3]},
        {"call": "PlayerPrefsManager.GetUnlockGun", "args": [12]},
        {"call": "PlayerPrefsManager.GetCash"},
        {"prefs": ["Cash", "UnlockGun12", "UnlockGun1"]}
    ])"), 0) << LastError();
    // A handler that returns nothing still gives a "value", and that value is null.
    EXPECT_EQ(Value(1), nullptr);
    EXPECT_EQ(Value(3), 3);
    EXPECT_EQ(Value(4), 105);  // SetCash adds
    EXPECT_EQ(Value(5)["UnlockGun12"]["value"], 3);
    // The key is built from the whole number 12, so UnlockGun1 was not touched. A key that isn't
    // there is reported as "missing", not as a zero.
    EXPECT_EQ(Value(5)["UnlockGun1"]["kind"], "missing");
}

TEST_F(RunnerVerbs, ACallWhoseArgumentsDoNotFitIsRefusedSayingWhatTheHandlerTakes) {
    // In turn: too few arguments, a number too large for a 32-bit integer, args that are not an
    // array, a target object for a handler that has none, and a handler that doesn't exist. The
    // run must fail and the error must contain the text beside it.
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"call": "PlayerPrefsManager.SetUnlockGun", "args": [12]}])", "takes (an integer, an integer), not [12]"},
        {R"([{"call": "PlayerPrefsManager.SetCash", "args": [5000000000]}])", "takes (an integer)"},
        {R"([{"call": "PlayerPrefsManager.SetCash", "args": 5}])", "args is an array"},
        {R"([{"call": "PlayerPrefsManager.SetCash", "args": [5], "on": "Canvas"}])", "class-wide"},
        {R"([{"call": "PlayerPrefsManager.Nothing"}])", "no handler 'Nothing'"},
    };
    for (const auto& [script, error] : cases) {
        EXPECT_NE(Run(script), 0) << script;
        EXPECT_NE(LastError().find(error), std::string::npos) << script << " -> " << LastError();
    }
}

// Keeps its own idea of where the body faces and writes it back every frame, as a look does.
class RunnerLookProbe : public Component, public OutsideTurnListener {
public:
    // Exposes no fields or handlers; the type only needs a name that a scene file can use.
    static void Register(TypeBuilder<RunnerLookProbe>&) {}
    void OnFirstFrame() override { held = GetTransform().GetLocalRotation(); }
    // Overwrites the rotation every frame, so a turn made by other code lasts only if held has
    // taken it over.
    void OnFrame() override { GetTransform().SetLocalRotation(held); }
    // Called when something else has turned the body. It adopts the new rotation, which is what
    // keeps an aim from being undone on the next frame.
    void OnTurnedFromOutside() override { held = GetTransform().GetLocalRotation(); }
    glm::quat held{1, 0, 0, 0};
};
CW_REGISTER_TYPE(RunnerLookProbe)

// Two "Thug" roots and two "Thug" children under one parent; a rig (body with a camera inside,
// set off the body's axis) and a target to aim at.
class RunnerSceneVerbs : public RunnerVerbs {
protected:
    void SetUp() override {
        // The details carry the checks below. Under Crowd the second Thug is inactive and the
        // third has two colliders, while the second root Thug has none. Eye sits 0.3 to the side
        // of the body's axis, so turning the body also moves the camera. Only the first Radio has
        // playOnShow.
        assets.Write("scenes/Yard.json", R"({"objects": [
            {"name": "Thug", "components": [{"type": "BoxCollider"}]},
            {"name": "Crowd", "children": [
                {"name": "Thug", "components": [{"type": "BoxCollider"}]},
                {"name": "Thug", "active": false, "components": [{"type": "BoxCollider"}]},
                {"name": "Thug", "components": [{"type": "BoxCollider"}, {"type": "BoxCollider"}]}]},
            {"name": "Thug", "transform": {"position": [1, 2, 3]}},
            {"name": "Body", "transform": {"position": [0, 1, 0]}, "components": [{"type": "RunnerLookProbe"}], "children": [
                {"name": "Eye", "tag": "PlayerView", "transform": {"position": [0.3, 0.6, 0]}, "components": [{"type": "Camera"}]}]},
            {"name": "Target", "transform": {"position": [-20, 9, -35]}},
            {"name": "Walker", "components": [{"type": "PathFollower"}]},
            {"name": "Radio", "components": [{"type": "AudioSource", "fields":
                {"clip": "clip:runner-tone", "volume": 0.4, "pitch": 1.5, "positionalMix": 1, "loop": true, "playOnShow": true}}]},
            {"name": "Radio", "components": [{"type": "AudioSource", "fields": {"clip": "clip:runner-tone", "volume": 0.8}}]}
        ]})");
        // Run calls this once per engine, before the script, so the clip is there when Yard is
        // loaded. 8000 samples at 8000 Hz make one second.
        prepare = [] { AudioSystem::AddClip(AudioClip("runner-tone", 8000, std::vector<float>(8000, 0.25f))); };
    }
    test::TempAssets assets;
};

TEST_F(RunnerSceneVerbs, FindListsActiveInstancesInSceneOrderWithPathsThatTellRepeatedNamesApart) {
    ASSERT_EQ(Run(R"([
        {"load": "Yard"},
        {"find": "BoxCollider"},
        {"set": {"Transform.position": [7, 0, 0]}, "on": "Crowd/Thug[2]"},
        {"get": ["Transform.position"], "on": "Thug[1]"},
        {"get": ["Transform.position"], "on": "Crowd/Thug[2]"},
        {"get": ["Transform.position"], "on": "Crowd/Thug"},
        {"active": ["Crowd/Thug[1]", "Thug[3]", "Crowd[0]/Thug[9]"]},
        {"set": {"PathFollower.reference": "@Crowd/Thug[2]"}, "on": "Walker"},
        {"get": ["PathFollower.reference"]},
        {"get": ["Transform.position"], "on": "PathFollower.reference"}
    ])"), 0) << LastError();
    // A reference to a repeated name reads back as that object, and leads there.
    EXPECT_EQ(Value(8)["PathFollower.reference"], "@Crowd/Thug[2]");
    // "on" also accepts a field that holds a reference: the step acts on the object it points to,
    // here the Thug that was moved to x = 7.
    EXPECT_EQ(Value(9)["Transform.position"], Json({7.0, 0.0, 0.0}));
    // The inactive second child is left out; the object with two colliders is listed once.
    EXPECT_EQ(Value(1), Json({"Thug", "Crowd/Thug", "Crowd/Thug[2]"}));  // the first of a name needs no index
    // Indexes count siblings of the same name, so Thug[1] is the second root Thug and those under
    // Crowd do not count.
    EXPECT_EQ(Value(3)["Transform.position"], Json({1.0, 2.0, 3.0}));  // roots count on their own
    EXPECT_EQ(Value(4)["Transform.position"], Json({7.0, 0.0, 0.0}));
    EXPECT_EQ(Value(5)["Transform.position"], Json({0.0, 0.0, 0.0}));  // no index: the first
    // Inactive objects keep their place in the numbering. That is why the last child is
    // Crowd/Thug[2] even though find leaves out the one before it.
    EXPECT_EQ(Value(6)["Crowd/Thug[1]"], Json({{"exists", true}, {"active", false}}));
    // For this verb a path that leads nowhere is an answer, not an error, and the run goes on.
    EXPECT_EQ(Value(6)["Thug[3]"]["exists"], false);
    EXPECT_EQ(Value(6)["Crowd[0]/Thug[9]"]["exists"], false);
}

TEST_F(RunnerSceneVerbs, TheTransformAndTheEnabledSwitchAreReadAndWritten) {
    // The run is meant to end with 1, because its last step asks for a collider that Eye does not
    // have. The steps before it still leave their lines to be checked.
    ASSERT_EQ(Run(R"([
        {"load": "Yard"},
        {"set": {"Transform.rotation": [0, 90, 0], "Transform.scale": [2, 2, 2]}, "on": "Body"},
        {"get": ["Transform.rotation", "Transform.scale", "Transform.worldPosition"], "on": "Body/Eye"},
        {"get": ["Transform.worldRotation"], "on": "Body/Eye"},
        {"set": {"Camera.enabled": false}, "on": "Body/Eye"},
        {"get": ["Camera.enabled", "BoxCollider.enabled"], "on": "Body/Eye"}
    ])"), 1);
    ASSERT_EQ(lines.size(), 6u);
    const Json eye = Value(2);
    EXPECT_EQ(eye["Transform.rotation"], Json({0.0, 0.0, 0.0}));  // local, as the scene file has it
    EXPECT_EQ(eye["Transform.scale"], Json({1.0, 1.0, 1.0}));
    // Scaled to (0.6, 1.2, 0), turned 90 degrees about the vertical to (0, 1.2, -0.6), then moved
    // by the body's (0, 1, 0) to (0, 2.2, -0.6).
    const Json world = eye["Transform.worldPosition"];  // (0.3, 0.6, 0) scaled by 2, turned a quarter
    EXPECT_NEAR(world[0].get<double>(), 0.0, 1e-4);
    EXPECT_NEAR(world[1].get<double>(), 2.2, 1e-4);
    EXPECT_NEAR(world[2].get<double>(), -0.6, 1e-4);
    // The quarter turn comes from the parent; the eye's own rotation was read as zero above.
    EXPECT_NEAR(Value(3)["Transform.worldRotation"][1].get<double>(), 90.0, 1e-3);
    EXPECT_NE(LastError().find("no BoxCollider"), std::string::npos) << LastError();

    // 1e39 is a valid double but above the largest 32-bit float, about 3.4e38, so it is refused
    // rather than stored as infinity. The number 1 is not taken for true. An unknown Transform
    // property is looked up as a field of a component type, hence the wording of the last error.
    const std::pair<const char*, const char*> bad[] = {
        {R"([{"load": "Yard"}, {"get": ["Transform.position"]}])", "needs \"on\""},
        {R"([{"load": "Yard"}, {"set": {"Transform.position": [1, 2]}, "on": "Body"}])", "three finite numbers"},
        {R"([{"load": "Yard"}, {"set": {"Transform.scale": [1, 1e39, 1]}, "on": "Body"}])", "within the 32-bit float range, not [1, 1e+39, 1]"},
        {R"([{"load": "Yard"}, {"set": {"Camera.enabled": 1}, "on": "Body/Eye"}])", "true or false"},
        {R"([{"load": "Yard"}, {"get": ["Transform.colour"], "on": "Body"}])", "no registered type named 'Transform'"},
    };
    for (const auto& [script, error] : bad) {
        EXPECT_NE(Run(script), 0) << script;
        EXPECT_NE(LastError().find(error), std::string::npos) << script << " -> " << LastError();
    }
}

TEST_F(RunnerSceneVerbs, AimTurnsTheBodyAndTiltsTheCameraSoTheCentreOfTheScreenPointsAtTheObject) {
    // The first frame lets the probe record its starting rotation. The three after the aim give it
    // the chance to write an old one back, and the second aim measures what is left to turn.
    ASSERT_EQ(Run(R"([
        {"load": "Yard"},
        {"frames": 1},
        {"aim": "Target"},
        {"frames": 3},
        {"get": ["Transform.worldPosition", "Transform.worldRotation"], "on": "Body/Eye"},
        {"get": ["Transform.rotation"], "on": "Body"},
        {"aim": "Target"}
    ])"), 0) << LastError();
    // The look on the body took the turn as its own: three frames later the view is still on it.
    const Json eye = Value(4);
    // Taken from the output rather than worked out from the scene, because the eye is off the axis
    // and moved when the body turned.
    const glm::vec3 at{eye["Transform.worldPosition"][0].get<float>(), eye["Transform.worldPosition"][1].get<float>(),
                       eye["Transform.worldPosition"][2].get<float>()};
    const glm::vec3 euler{eye["Transform.worldRotation"][0].get<float>(), eye["Transform.worldRotation"][1].get<float>(),
                          eye["Transform.worldRotation"][2].get<float>()};
    const glm::vec3 forward = Transform::EulerToQuat(euler) * glm::vec3(0, 0, 1);
    const glm::vec3 wanted = glm::normalize(glm::vec3(-20, 9, -35) - at);
    // A dot product above 0.99999 allows an error of about a quarter of a degree.
    EXPECT_GT(glm::dot(forward, wanted), 0.99999f);
    // The body only turns about the vertical; the camera does the tilting.
    EXPECT_NEAR(Value(5)["Transform.rotation"][0].get<double>(), 0.0, 1e-3);
    EXPECT_NEAR(Value(5)["Transform.rotation"][2].get<double>(), 0.0, 1e-3);
    // From straight ahead (+z) to a point behind and above: most of a half turn.
    const double firstTurn = Value(2).get<double>();
    EXPECT_GT(firstTurn, 130.0);
    EXPECT_LT(firstTurn, 180.0);
    EXPECT_NEAR(Value(6).get<double>(), 0.0, 0.05);  // already there

    // Aiming needs an enabled camera; with the only one switched off the step fails instead of
    // turning the body alone.
    EXPECT_NE(Run(R"([{"load": "Yard"}, {"set": {"Camera.enabled": false}, "on": "Body/Eye"}, {"aim": "Target"}])"), 0);
    EXPECT_NE(LastError().find("no active camera"), std::string::npos) << LastError();
    EXPECT_NE(Run(R"([{"load": "Yard"}, {"aim": "Nowhere"}])"), 0);
    EXPECT_NE(LastError().find("no object at 'Nowhere'"), std::string::npos) << LastError();
}

TEST_F(RunnerSceneVerbs, SoundsListsWhatPlayedSinceTheLastReadWithItsSource) {
    ASSERT_EQ(Run(R"([
        {"sounds": true},
        {"load": "Yard"},
        {"frames": 2},
        {"sounds": true},
        {"call": "AudioSource.Play", "on": "Radio[1]"},
        {"sounds": true},
        {"sounds": true}
    ])"), 0) << LastError();
    // One entry, although the scene has two Radios: the second has no playOnShow and stays silent
    // until the script plays it.
    EXPECT_EQ(Value(3), Json::array({{{"clip", "runner-tone"}, {"source", "Radio"}, {"volume", 0.4}, {"pitch", 1.5},
                                      {"positional", true}, {"one_shot", false}, {"loop", true}}}));
    ASSERT_EQ(Value(5).size(), 1u);
    // The source is given as a path with its index, so the two Radios can be told apart.
    EXPECT_EQ(Value(5)[0]["source"], "Radio[1]");
    EXPECT_EQ(Value(5)[0]["volume"], 0.8);
    EXPECT_EQ(Value(5)[0]["positional"], false);
    // Reading the list empties it, so a second read in a row finds nothing.
    EXPECT_EQ(Value(6), Json::array());
}

// An engine that outlives several runs, so a test can act between them as the game would.
class RunnerLiveVerbs : public ::testing::Test {
protected:
    // The engine comes before the runner, which needs it. Adverts are then set to load without
    // delay and to be filled, so the tests can count on having one after a few frames.
    RunnerLiveVerbs() {
        options.dataDir = data.path.string();
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        runner = std::make_unique<ScenarioRunner>(*engine, out);
        Steps(R"([{"ads": {"load_delay": 0, "fill": true, "video_length": 30}}, {"load": "Demo"}])");
    }
    // The value of the last step.
    Json Steps(const char* script) {
        // The runner writes to this same stream in every call, so it is emptied first; otherwise
        // an old line could be taken for the result of a script that wrote nothing.
        out.str("");
        EXPECT_EQ(runner->Run(Json::parse(script)), 0) << out.str();
        std::string last;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) last = line;
        // Gives null both when there was no output and when the last step had no value.
        return last.empty() ? Json() : Json::parse(last).value("value", Json());
    }

    // Members are destroyed from the last to the first: the runner goes before the engine and the
    // stream it was given, and the data directory goes last.
    test::TempDir data;
    EngineOptions options;
    std::ostringstream out;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ScenarioRunner> runner;
};

TEST_F(RunnerLiveVerbs, AdsRequestsListsRequestsWithTheirSettingsAndBannerChangesSinceTheLastRead) {
    AdsService& ads = AdsService::Instance();
    ads.SetRequestConfiguration({TagForChildDirectedTreatment::True, {"device-1"}});
    auto banner = std::make_shared<Banner>("unit-banner", AdSize{468, 60}, AdPosition::Bottom);
    banner->LoadAd({{"sniper", "action"}, true});
    // Changed after the banner's request and before the interstitial's. Each must be listed with
    // the settings in force when it was made, so the banner keeps its test device and its child
    // tag.
    ads.SetRequestConfiguration({TagForChildDirectedTreatment::Unspecified, {}});
    auto interstitial = std::make_shared<InterstitialAd>("unit-interstitial");
    interstitial->LoadAd({});
    const Json first = Steps(R"([{"frames": 2}, {"ads_requests": true}])");
    EXPECT_EQ(first["requests"], Json::parse(R"([
        {"kind": "banner", "unit": "unit-banner", "keywords": ["sniper", "action"], "test_devices": ["device-1"],
         "child_directed": true, "non_personalized": true},
        {"kind": "interstitial", "unit": "unit-interstitial", "keywords": [], "test_devices": [],
         "child_directed": null, "non_personalized": false}])"));
    // The banner appears by itself once loaded; nothing has called Show on it yet.
    EXPECT_EQ(first["banners"], Json::parse(R"([{"event": "shown", "unit": "unit-banner", "size": [468, 60], "position": "bottom"}])"));

    banner->Hide();
    banner->Hide();  // no change, nothing recorded
    banner->Show();
    banner->Destroy();
    const Json second = Steps(R"([{"ads_requests": true}])");
    EXPECT_EQ(second["requests"], Json::array());
    std::vector<std::string> changes;
    for (const Json& b : second["banners"]) changes.push_back(b["event"]);
    // Four calls but three events, in the order they were made: the second Hide changed nothing.
    // The first "shown" is absent, as the earlier read already took it.
    EXPECT_EQ(changes, (std::vector<std::string>{"hidden", "shown", "destroyed"}));
    EXPECT_EQ(Steps(R"([{"ads_requests": true}])"), Json::parse(R"({"requests": [], "banners": []})"));
}

TEST_F(RunnerLiveVerbs, TheGamesSoundHoldsWhileAFullScreenAdvertIsUpAndGoesOnAfterIt) {
    Mixer& mixer = AudioSystem::GetMixer();
    // Looping, and 60 s long, far more than the test plays, so a change in position can't be
    // hidden by a wrap.
    const VoiceHandle music = mixer.Play(AudioClip("runner-music", 8000, std::vector<float>(8000 * 60, 0.1f)), {.loop = true});
    auto ad = std::make_shared<InterstitialAd>("unit-interstitial");
    ad->LoadAd({});
    Steps(R"([{"frames": 2}])");
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    // One frame for the engine to notice the advert and hold the mixer, before the position is
    // read.
    Steps(R"([{"frames": 1}])");
    EXPECT_TRUE(mixer.IsHeld());
    // -1 stands for a voice that is gone. Two such readings would be equal, so the test also
    // checks that the music is still playing.
    const double at = mixer.GetPosition(music).value_or(-1);
    Steps(R"([{"frames": 30}])");
    EXPECT_EQ(mixer.GetPosition(music).value_or(-1), at);  // half a second under the advert: not a sample on
    // A held mixer stops time for its voices but does not pause them one by one; a paused voice
    // would report that it isn't playing.
    EXPECT_TRUE(mixer.IsPlaying(music));

    EXPECT_EQ(Steps(R"([{"ad": "close"}])"), "interstitial");
    // One frame more than half a second, as the sound resumes after the advert has closed. The
    // tolerance of 0.02 s is a little over one frame of 1/60 s.
    Steps(R"([{"frames": 31}])");
    EXPECT_FALSE(mixer.IsHeld());
    EXPECT_NEAR(mixer.GetPosition(music).value_or(-1), at + 0.5, 0.02);
    const Json log = Steps(R"([{"log": true}])");
    EXPECT_NE(log.dump().find("Sound paused while the advert is on screen"), std::string::npos);
    EXPECT_NE(log.dump().find("Sound resumed after the advert"), std::string::npos);
}

}  // namespace
}  // namespace cw
