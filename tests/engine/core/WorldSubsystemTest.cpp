// A world's subsystems: made on first use, one per world, replaced or dropped on request, and gone
// with their world only after its scenes, so a component's last hooks still reach them.
#include "engine/core/World.h"
#include "engine/core/WorldSubsystem.h"
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cw::coretest {
namespace {

// One log shared by the whole test program ties these tests together: a Counter writes its final
// count there as it is destroyed, so both the moment and the order of destruction can be read back
// from a list. Tests that compare the log clear it first, since it keeps entries from earlier
// tests. The last test turns to the main thread queue, which must start empty in a new world.
std::vector<std::string>& Gone() {
    static std::vector<std::string> gone;
    return gone;
}

// The default start lets GetSubsystem build one without arguments; the count at death tells
// instances apart.
struct Counter : WorldSubsystem {
    explicit Counter(int start = 0) : count(start) {}
    ~Counter() override { Gone().push_back("Counter " + std::to_string(count)); }
    int count;
};

TEST(WorldSubsystem, IsMadeOnFirstUseOncePerWorld) {
    World first;
    EXPECT_EQ(first.FindSubsystem<Counter>(), nullptr);
    Counter& made = first.GetSubsystem<Counter>();
    ++made.count;
    EXPECT_EQ(&first.GetSubsystem<Counter>(), &made);
    World second;
    EXPECT_EQ(second.GetSubsystem<Counter>().count, 0) << "another world starts with its own";
    EXPECT_EQ(first.GetSubsystem<Counter>().count, 1);
}

TEST(WorldSubsystem, AttachingReplacesAndDetachingDrops) {
    Gone().clear();
    World world;
    world.AttachSubsystem<Counter>(1);
    world.AttachSubsystem<Counter>(2);
    // Counter 1 is already logged while the world lives: replacing destroys the old subsystem at
    // once.
    EXPECT_EQ(Gone(), std::vector<std::string>{"Counter 1"});
    EXPECT_EQ(world.GetSubsystem<Counter>().count, 2);
    world.DetachSubsystem<Counter>();
    EXPECT_EQ(world.FindSubsystem<Counter>(), nullptr);
    EXPECT_EQ(Gone(), (std::vector<std::string>{"Counter 1", "Counter 2"}));
    world.DetachSubsystem<Counter>();  // nothing there: nothing happens
}

TEST(WorldSubsystem, OutlivesTheScenesSoTheLastHooksStillReachIt) {
    Gone().clear();
    {
        World world;
        world.AttachSubsystem<Counter>(7);
        auto* probe = world.CreateObject("Probe")->AddComponent<CoreProbe>();
        // Hook and destructor write to the same log, so its order shows which ran first.
        probe->onDestroy = [](CoreProbe&) {
            Counter* counter = World::Current().FindSubsystem<Counter>();
            Gone().push_back(counter ? "probe saw " + std::to_string(counter->count) : "probe saw nothing");
        };
    }
    EXPECT_EQ(Gone(), (std::vector<std::string>{"probe saw 7", "Counter 7"}));
}

TEST(WorldSubsystem, AFreshWorldHasAnEmptyMainThreadQueue) {
    int ran = 0;
    {
        World old;
        // Posted through Instance() yet counted by the world's own dispatcher: both reach one
        // queue.
        MainThreadDispatcher::Instance().Post([&] { ++ran; });
        EXPECT_EQ(old.GetDispatcher().PendingCount(), 1u);
    }
    World fresh;
    EXPECT_EQ(MainThreadDispatcher::Instance().PendingCount(), 0u);
    EXPECT_EQ(fresh.GetDispatcher().RunPending(), 0u);
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace cw::coretest
