// The analytics forwarder: who holds the class-wide instance, that it outlives scene loads, and
// that events reach the analytics sink unchanged.
#include "engine/core/World.h"
#include "engine/services/AnalyticsService.h"
#include "game/level/AnalyticsScript.h"
#include "tests/game/profile/BootSession.h"

#include <gtest/gtest.h>

#include <fstream>

namespace cw {
namespace {

TEST(AnalyticsScript, LastCreatedForwarderIsTheInstanceAndAnEmptyOneReadsEmpty) {
    World world;
    // The instance is class-wide, so this also requires that no forwarder from an earlier test is
    // still held.
    EXPECT_FALSE(AnalyticsScript::instance);
    auto* first = world.CreateObject("First")->AddComponent<AnalyticsScript>();
    // Checked without a tick in between: adding the component is enough to claim the instance.
    EXPECT_EQ(AnalyticsScript::instance.Get(), first);
    auto* second = world.CreateObject("Second")->AddComponent<AnalyticsScript>();
    EXPECT_EQ(AnalyticsScript::instance.Get(), second) << "no duplicate check: the last one wins";
    world.Tick(1.0 / 60);
    EXPECT_FALSE(first->GetSceneObject().IsDestroyPending());

    world.Destroy(&second->GetSceneObject());
    world.Tick(1.0 / 60);
    // The first forwarder is still alive, yet the instance does not fall back to it.
    EXPECT_FALSE(AnalyticsScript::instance) << "a destroyed forwarder is absent to the senders";
}

TEST(AnalyticsScript, TheBootScenesForwarderSurvivesLoadsAndForwardsEvents) {
    test::BootSession session;
    session.Launch();
    session.Do({{"boot", true}});
    session.Do({{"click", "Canvas/GDPRPanel/Frame/RelevantButton"}});
    session.Do({{"seconds", 4}});
    ASSERT_EQ(session.SceneName(), "Menus");
    ASSERT_TRUE(AnalyticsScript::instance);
    // Living in the persistent scene is what carries the forwarder past the load of "Menus".
    EXPECT_EQ(AnalyticsScript::instance->GetSceneObject().GetScene(), &session.GetWorld().GetPersistentScene());

    AnalyticsScript::instance->AddAnalyticsEvent("level_complete_2", {{"level_index", "9"}});
    // An event with no name and no parameters must be passed on too, not dropped.
    AnalyticsScript::instance->AddAnalyticsEvent("", {});
    const Json events = session.Do({{"events", true}});
    EXPECT_EQ(events, Json::parse(R"([{"name": "level_complete_2", "params": {"level_index": "9"}},
                                      {"name": "", "params": {}}])"));

    // The file holds one JSON object per line. It is read while the session is still open, so the
    // event has to be written out by then, and "9" must still be a string.
    std::ifstream file(session.data.path / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    const Json written = Json::parse(line);
    EXPECT_EQ(written["name"], "level_complete_2");
    EXPECT_EQ(written["params"]["level_index"], "9");
}

}  // namespace
}  // namespace cw
