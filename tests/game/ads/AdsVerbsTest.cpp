// ctest label: threaded (meets other threads: checked again under ThreadSanitizer)
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/automation/ScenarioRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/AdsService.h"
#include "game/ads/AdsManager.h"
#include "tests/game/ads/AdsTestWorld.h"
#include "tests/support/TempAssets.h"

namespace cw {
namespace {

// The engine drives the stand-in on its own (its start-up hook), and the runner's verbs
// configure it and end what is on screen.
class AdsVerbsTest : public ::testing::Test {
protected:
    AdsVerbsTest() {
        options.dataDir = data.path.string();
        options.echoLog = false;
    }

    // Runs one scenario step given as JSON text and returns its answer, null when the step has
    // none. The verb that RunStep reports back is not needed here, and a refused step throws
    // RunnerError.
    Json Step(const std::string& step) {
        std::string verb;
        return runner.RunStep(Json::parse(step), verb);
    }

    test::TempDir data;
    EngineOptions options;
    Engine engine{options};
    std::ostringstream out;
    // Built from the engine and the stream, so it must stay declared after both.
    ScenarioRunner runner{engine, out};
};

TEST_F(AdsVerbsTest, ConfigureTheServiceBeforeStartUpAndEndTheAdvertOnScreen) {
    // In an adapter pair 1 means ready and 0 not ready, as the log lines below show. The load
    // delay of 0.1 s is 6 frames, well inside the 12 advanced next.
    EXPECT_TRUE(Step(R"({"ads": {"adapters": [["NameA", 1], ["NameB", 0]], "init": "ok", "load_delay": 0.1,
                         "fill": true, "show": "ok"}})")
                    .is_null());
    AdsManager* ads = engine.GetWorld().CreateObject("AdsManager")->AddComponent<AdsManager>();
    runner.AdvanceFrames(12, 1.0 / 60.0);
    // False although NameA is ready, since the last adapter, NameB, decides.
    EXPECT_EQ(Step(R"({"get": ["AdsManager.isAdapterReady"]})"), Json({{"AdsManager.isAdapterReady", false}}));
    const auto lines = Log::TakeLines();
    EXPECT_TRUE(test::LinesInOrder(lines, {"Adapter: NameA is initialized.", "Adapter: NameB not ready.",
                                           "Initialization complete", "Requesting Rewarded Ad"}));

    EXPECT_TRUE(Step(R"({"ad": "earn"})").is_null());  // nothing on screen
    SceneObject* screen = engine.GetWorld().CreateObject("Screen");
    int rewarded = 0;
    // Here the action is a callable with the screen as owner, so "Reward" needs no registered
    // handler; it is the label the "get" step reports.
    ads->rewardedSuccess.Add(*screen, "Reward", [&] { ++rewarded; });
    EXPECT_EQ(Step(R"({"get": ["AdsManager.rewardedSuccess"]})")["AdsManager.rewardedSuccess"],
              Json::parse(R"([{"owner": "@Screen", "handler": "Reward"}])"));
    Step(R"({"call": "AdsManager.ShowRewardedAd"})");
    runner.AdvanceFrames(1, 1.0 / 60.0);
    // The answer names the kind of advert that was ended. "close" ends it without a reward, so the
    // action stays queued for the second video.
    EXPECT_EQ(Step(R"({"ad": "close"})"), "rewarded");
    runner.AdvanceFrames(1, 1.0 / 60.0);
    EXPECT_EQ(rewarded, 0);

    // 2.5 s: two for the reload delay and 0.1 for the load, with some to spare.
    runner.AdvanceFrames(150, 1.0 / 60.0);  // the reload after the show
    Step(R"({"call": "AdsManager.ShowRewardedAd"})");
    EXPECT_EQ(Step(R"({"ad": "earn"})"), "rewarded");
    runner.AdvanceFrames(1, 1.0 / 60.0);
    // The entry queued before the first video is the one that runs now.
    EXPECT_EQ(rewarded, 1);
}

// Each "ads" step changes only what it names; "app" takes the application to the background and
// back as the window does, which is the one way the app-open advert shows.
TEST_F(AdsVerbsTest, SettingsAddUpStepByStepAndComingBackShowsTheAppOpenAdvert) {
    Step(R"({"ads": {"video_length": 1, "reward_amount": 2.5}})");
    // Names only "fill"; the length and amount from the step before must still be there when the
    // settings are read back.
    Step(R"({"ads": {"fill": false}})");
    AdsConfig config = AdsService::Instance().GetConfig();
    EXPECT_FALSE(config.fill);
    EXPECT_EQ(config.videoLength, 1.0);
    EXPECT_EQ(config.rewardAmount, 2.5);
    // Put back before the manager exists, or its adverts would find no fill.
    Step(R"({"ads": {"fill": true}})");

    engine.GetWorld().CreateObject("AdsManager")->AddComponent<AdsManager>();
    runner.AdvanceFrames(12, 1.0 / 60.0);
    Step(R"({"call": "AdsManager.RequestAndLoadAppOpenAd"})");
    runner.AdvanceFrames(12, 1.0 / 60.0);
    EXPECT_TRUE(Step(R"({"app": "pause"})").is_null());
    EXPECT_EQ(AdsService::Instance().OnScreen(), "");
    Step(R"({"app": "resume"})");
    // The advert shows on the resume itself, but the flag changes when its events are delivered,
    // so frames are needed before reading it.
    runner.AdvanceFrames(2, 1.0 / 60.0);
    EXPECT_EQ(Step(R"({"get": ["AdsManager.isShowingAppOpenAd"]})"), Json({{"AdsManager.isShowingAppOpenAd", true}}));
    EXPECT_EQ(Step(R"({"ad": "close"})"), "app_open");
    EXPECT_THROW(Step(R"({"app": "sleep"})"), RunnerError);
}

TEST_F(AdsVerbsTest, RefusesBadSettingsAndUnknownEndings) {
    // Caught by hand because the message matters too: it has to name the offending setting, in
    // quotes, so a scenario's writer can find it.
    try {
        Step(R"({"ads": {"fill": 3}})");
        ADD_FAILURE() << "bad settings were taken";
    } catch (const RunnerError& e) {
        EXPECT_NE(std::string(e.what()).find("\"fill\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(Step(R"({"ads": [1]})"), RunnerError);
    EXPECT_THROW(Step(R"({"ad": "maybe"})"), RunnerError);
    // The ending must be a string, so a bare true is refused just like an unknown word.
    EXPECT_THROW(Step(R"({"ad": true})"), RunnerError);
    // The refused steps left the setting as it was.
    EXPECT_TRUE(AdsService::Instance().GetConfig().fill);
}

}  // namespace
}  // namespace cw
