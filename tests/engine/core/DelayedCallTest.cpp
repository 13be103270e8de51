// Delayed calls by handler name: on the game clock, in order of due time, repeating, cancelled by
// name or all at once and with the component's destruction; a name with no handler is logged.
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace cw::coretest {
namespace {

using Trail = std::vector<std::string>;

// Each handler appends its own name to trail, so one comparison checks both which handlers ran and
// in what order. The methods are reachable by the delayed calls only through the names given in
// Register.
class CoreDelayedCallTarget : public Component {
public:
    static void Register(TypeBuilder<CoreDelayedCallTarget>& t) {
        t.Handler("Ping", &CoreDelayedCallTarget::Ping);
        t.Handler("Pong", &CoreDelayedCallTarget::Pong);
        // Take needs an int, which a delayed call does not supply, so this name is registered and
        // still cannot be scheduled.
        t.Handler("Take", &CoreDelayedCallTarget::Take);
    }
    void Ping() { trail.push_back("Ping"); }
    void Pong() { trail.push_back("Pong"); }
    void Take(int) { trail.push_back("Take"); }
    Trail trail;
};
CW_REGISTER_TYPE(CoreDelayedCallTarget)

class Invoking : public ::testing::Test {
protected:
    void SetUp() override {
        // Takes away the lines logged so far, so that a LoggedSince check is not met by a line
        // from before the test.
        Log::TakeLines();
        target = world.CreateObject("Target")->AddComponent<CoreDelayedCallTarget>();
    }
    void Frames(int n, double seconds = 0.1) {
        for (int i = 0; i < n; ++i) world.Tick(seconds);
    }
    World world;
    CoreDelayedCallTarget* target = nullptr;
};

TEST_F(Invoking, ACallComesWhenItsGameTimeHasPassed) {
    target->CallLater("Ping", 0.5f);
    EXPECT_TRUE(target->IsCallPending("Ping"));
    EXPECT_FALSE(target->IsCallPending("Pong"));
    // Four frames of 0.1 s reach 0.4 s, short of the delay; the fifth reaches 0.5 s and the call
    // is due.
    Frames(4);
    EXPECT_EQ(target->trail, Trail{});
    Frames(1);
    EXPECT_EQ(target->trail, Trail{"Ping"});
    EXPECT_FALSE(target->IsCallPending("Ping"));
    // A CallLater call is spent once it has run, so another second of frames must add nothing.
    Frames(10);
    EXPECT_EQ(target->trail, Trail{"Ping"});
}

TEST_F(Invoking, TheGameClockHoldsCallsWhilePausedOrSlowed) {
    // Scale 0 stops the game clock, while 1e-7 lets it creep: 1000 frames of 0.1 s then add up to
    // 0.00001 s, still far from the 0.5 s delay.
    for (const float scale : {0.0f, 0.0000001f}) {
        SCOPED_TRACE(scale);
        target->trail.clear();
        target->CallLater("Ping", 0.5f);
        Time::SetTimeScale(scale);
        Frames(1000);
        EXPECT_EQ(target->trail, Trail{});
        EXPECT_TRUE(target->IsCallPending("Ping"));
        Time::SetTimeScale(1.0f);
        Frames(6);
        EXPECT_EQ(target->trail, Trail{"Ping"});
    }
    // Frames of 3.3 ns of game time: a call 4 ns away takes two of them, not one.
    Time::SetTimeScale(0.0000001f);
    target->trail.clear();
    // At least 1.2 s of game time has passed by now, where neighbouring float values lie about
    // 1e-7 s apart. A clock held as a float would lose steps this small.
    target->CallLater("Pong", 4e-9f);
    Frames(1, 1.0 / 30);
    EXPECT_EQ(target->trail, Trail{});
    Frames(1, 1.0 / 30);
    EXPECT_EQ(target->trail, Trail{"Pong"});
}

TEST_F(Invoking, CallsDueInOneFrameRunInOrderOfDueTime) {
    // Scheduling order would give Pong, Ping, Pong. Due time moves the 0.2 s Pong to the end, and
    // the two calls due at 0.1 s keep the order in which they were scheduled.
    target->CallLater("Pong", 0.2f);
    target->CallLater("Ping", 0.1f);
    target->CallLater("Pong", 0.1f);
    Frames(1, 0.3);
    EXPECT_EQ(target->trail, (Trail{"Ping", "Pong", "Pong"}));
}

TEST_F(Invoking, ARepeatingCallComesBackEveryPeriodUntilCancelled) {
    target->CallRepeating("Ping", 0.1f, 0.2f);
    Frames(10);  // at 0.1, 0.3, 0.5, 0.7 and 0.9 s
    EXPECT_EQ(target->trail.size(), 5u);
    EXPECT_TRUE(target->IsCallPending("Ping"));
    // About 1.0 s has passed, so this drops the call due at 1.1 s and with it the whole series.
    target->CancelCalls("Ping");
    EXPECT_FALSE(target->IsCallPending("Ping"));
    Frames(10);
    EXPECT_EQ(target->trail.size(), 5u);
}

TEST_F(Invoking, CancelByNameLeavesTheOthersAndCancelWithoutANameStopsAll) {
    // A second component with the same handler names shows that pending calls belong to a
    // component, not to a name alone.
    auto* other = world.CreateObject("Other")->AddComponent<CoreDelayedCallTarget>();
    target->CallLater("Ping", 0.1f);
    target->CallLater("Pong", 0.1f);
    other->CallLater("Ping", 0.1f);
    target->CancelCalls("Ping");
    EXPECT_FALSE(target->IsCallPending("Ping"));
    EXPECT_TRUE(target->IsCallPending("Pong"));
    EXPECT_TRUE(other->IsCallPending("Ping"));
    Frames(2);
    EXPECT_EQ(target->trail, Trail{"Pong"});
    EXPECT_EQ(other->trail, Trail{"Ping"});

    // The trails are not cleared, so the lists expected below carry on from the entry each already
    // holds.
    target->CallLater("Ping", 0.1f);
    target->CallRepeating("Pong", 0.1f, 0.1f);
    other->CallLater("Pong", 0.1f);
    target->CancelCalls();
    EXPECT_FALSE(target->IsCallPending("Ping") || target->IsCallPending("Pong"));
    Frames(3);
    EXPECT_EQ(target->trail, Trail{"Pong"});
    EXPECT_EQ(other->trail, (Trail{"Ping", "Pong"}));
}

TEST_F(Invoking, DestroyingTheComponentOrItsObjectCancelsItsCalls) {
    auto* other = world.CreateObject("Other")->AddComponent<CoreDelayedCallTarget>();
    target->CallLater("Ping", 0.3f);
    other->CallRepeating("Ping", 0.3f, 0.1f);
    // One component goes with its object and the other alone, so both ways of destroying are
    // covered.
    world.Destroy(&target->GetSceneObject());
    world.Destroy(other);
    EXPECT_TRUE(target->IsCallPending("Ping"));  // still there until the end of the frame
    Frames(1);
    // Each is gone: a fresh one must not see their calls, and nothing fires into freed memory.
    auto* fresh = world.CreateObject("Fresh")->AddComponent<CoreDelayedCallTarget>();
    EXPECT_FALSE(fresh->IsCallPending("Ping"));
    // One more second passes both 0.3 s due times, so a call that had been kept would come due
    // here.
    Frames(10);
    EXPECT_EQ(fresh->trail, Trail{});
}

TEST_F(Invoking, AHandlerThatDoesNotExistOrNeedsAnArgumentIsRefusedWithALogLine) {
    target->CallLater("Nope", 0.1f);
    // The refusal comes while scheduling, before a frame has run.
    EXPECT_TRUE(LoggedSince("Nope"));
    EXPECT_FALSE(target->IsCallPending("Nope"));
    target->CallLater("Take", 0.1f);
    EXPECT_TRUE(LoggedSince("Take"));
    EXPECT_FALSE(target->IsCallPending("Take"));
    Frames(3);
    EXPECT_EQ(target->trail, Trail{});
}

TEST_F(Invoking, AHandlerMayScheduleItselfAgain) {
    auto* p = world.CreateObject("P")->AddComponent<CoreProbe>();
    int calls = 0;
    p->onDelayed = [&](CoreProbe& self) {
        // The first and second calls schedule another and the third does not, so the count stops
        // at 3. A call added from inside a running handler must therefore survive that handler's
        // return.
        if (++calls < 3) self.CallLater("Delayed", 0.1f);
    };
    p->CallLater("Delayed", 0.1f);
    Frames(10);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(p->IsCallPending("Delayed"));
}

}  // namespace
}  // namespace cw::coretest
