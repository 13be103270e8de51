// ctest label: threaded
// Two engines in one process, each on its own thread, play two different story levels at the same
// time: each comes to its own outcome, and neither's profile, analytics events, log or class-wide
// game state leak into the other's.
#include "engine/automation/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/AnalyticsService.h"
#include "engine/store/ProfileStore.h"
#include "game/level/GameStateManager.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <latch>
#include <set>
#include <sstream>
#include <thread>

namespace cw {
namespace {

struct Played {
    int exitCode = -1;
    std::string printed;
    GameStateManager::RunOutcome outcome = GameStateManager::RunOutcome::None;
    int cash = 0, levelsOpen = 0, consent = -1, storedLevel = 0;
    std::set<std::string> eventNames, eventLevels, fileLevels;
    std::vector<std::string> log;
};

// Plays assets/scripts/<script> in an engine made on this thread, then reads what it left.
void Play(const std::string& script, const std::filesystem::path& data, std::latch& start, Played& played) {
    std::ifstream file(std::string(CROSSWIND_SOURCE_ASSETS) + "/scripts/" + script);
    const Json steps = Json::parse(file);
    EngineOptions options;
    options.dataDir = data.string();
    options.echoLog = false;
    options.seed = 1;
    Engine engine(options);
    std::ostringstream out;
    ScenarioRunner runner(engine, out);
    start.arrive_and_wait();  // both engines exist before either plays
    played.exitCode = runner.Run(steps);
    played.printed = out.str();
    if (GameStateManager* state = GameStateManager::instance.Get()) played.outcome = state->GetRunOutcome();
    played.cash = ProfileStore::GetInt("Cash");
    played.levelsOpen = ProfileStore::GetInt("LevelsOfStory_One");
    played.consent = ProfileStore::GetInt("GDPRValue");
    played.storedLevel = ProfileStore::GetInt("CurrentLevelOfStoryOne");
    for (const AnalyticsEvent& e : AnalyticsService::Events()) {
        played.eventNames.insert(e.name);
        played.eventLevels.insert(e.parameters.at("level_index"));
    }
    played.log = Log::PeekLines();
    std::ifstream events(data / "analytics.jsonl");
    for (std::string line; std::getline(events, line);) played.fileLevels.insert(Json::parse(line)["params"]["level_index"]);
}

TEST(TwoEngines, PlayTwoStoryLevelsOnTwoThreadsAtOnceEachToItsOwnOutcome) {
    test::TempDir dirA, dirB;
    std::latch start(2);
    Played won, timedOut;
    // Level one won by a headshot; level three left to run out of time behind a pause and an advert.
    std::thread a([&] { Play("story_level_one.json", dirA.path, start, won); });
    std::thread b([&] { Play("level_time_over.json", dirB.path, start, timedOut); });
    a.join();
    b.join();

    ASSERT_EQ(won.exitCode, 0) << won.printed;
    ASSERT_EQ(timedOut.exitCode, 0) << timedOut.printed;
    EXPECT_EQ(won.outcome, GameStateManager::RunOutcome::Completed);
    EXPECT_EQ(timedOut.outcome, GameStateManager::RunOutcome::TimedOut);

    // Each profile holds its own session: the consent given, the level chosen, the reward.
    EXPECT_EQ(won.consent, 0);       // the relevant adverts
    EXPECT_EQ(timedOut.consent, 1);  // the less relevant ones
    EXPECT_EQ(won.storedLevel, 1);
    EXPECT_EQ(timedOut.storedLevel, 3);
    EXPECT_EQ(won.levelsOpen, 2);
    EXPECT_EQ(timedOut.levelsOpen, 1);
    EXPECT_EQ(won.cash, timedOut.cash + 100);

    // Each sink, in memory and in its data folder, has only its own level's events.
    EXPECT_TRUE(won.eventNames.count("level_complete_1"));
    EXPECT_FALSE(timedOut.eventNames.count("level_complete_1"));
    EXPECT_EQ(won.eventLevels, std::set<std::string>{"1"});
    EXPECT_EQ(timedOut.eventLevels, std::set<std::string>{"3"});
    EXPECT_EQ(won.fileLevels, won.eventLevels);
    EXPECT_EQ(timedOut.fileLevels, timedOut.eventLevels);

    // And each log, the one the runner reads: the advert only ever ran in the second.
    const auto mentions = [](const std::vector<std::string>& log, const std::string& text) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(mentions(timedOut.log, "Sound paused while the advert is on screen"));
    EXPECT_FALSE(mentions(won.log, "Sound paused while the advert is on screen"));
}

}  // namespace
}  // namespace cw
