// Routines started by a component: waits on the game clock, the real clock, the next frame or a
// condition, nested routines, and every way a routine stops (by handle, all at once, with its
// object's deactivation or destruction), with the routine's frame freed each time.
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"

namespace cw::coretest {
namespace {

using Trail = std::vector<std::string>;

// Lives as a local of a routine: counts the routine frames that have been freed.
struct FrameGuard {
    // Points at a counter of the test, which must outlive the routine because the destructor
    // writes through it.
    int* freed;
    ~FrameGuard() { ++*freed; }
};

// Sets done only after the wait is over, so a false flag means the routine is still suspended. The
// flag is held by reference and must be alive whenever the routine resumes.
Coroutine WaitOnce(bool realTime, float seconds, bool& done) {
    if (realTime) co_await WaitRealSeconds{seconds};
    else co_await WaitGameSeconds{seconds};
    done = true;
}

// Has no end of its own: count grows by one per resumption, and freed changes only when something
// else stops the routine and destroys its frame.
Coroutine CountFrames(int& count, int& freed) {
    FrameGuard guard{&freed};
    for (;;) {
        co_await NextFrame{};
        ++count;
    }
}

class Coroutines : public ::testing::Test {
protected:
    void SetUp() override {
        CoreProbe::Calls().clear();
        // Empties the log, so that LoggedSince sees only lines written during this test.
        Log::TakeLines();
        owner = world.CreateObject("Owner");
        probe = owner->AddComponent<CoreProbe>();
        // Runs the probe's first frame here, so that tests which clear the calls afterwards see
        // only the per-frame hooks.
        world.Tick(0.001);
    }
    // What the routines write to outlives the world, which frees the routines still running.
    Trail trail;
    int freed = 0;
    int a = 0, b = 0, c = 0;
    // Must stay declared below the trail and the counters. Members are destroyed in reverse order,
    // so the guards of routines still running can write to freed while the world goes down.
    World world;
    SceneObject* owner = nullptr;
    CoreProbe* probe = nullptr;
};

struct WaitCase {
    const char* name;
    float scale;
    bool realTime;
    // The frame in which the wait must end, counted from 1: 0.5 s in frames of 0.1 s gives 5.
    int framesToFinish;  // 0: never
    float seconds = 0.5f;
    double frame = 0.1;  // real seconds per frame
};

TEST(CoroutineWaits, GameWaitsFollowTheScaleAndRealWaitsIgnoreIt) {
    const std::vector<WaitCase> cases{
        {"game wait at normal speed", 1.0f, false, 5},
        {"game wait while paused", 0.0f, false, 0},
        {"game wait under slowed time", 0.0000001f, false, 0},
        // Frames of 3.3 ns of game time: 4 ns take two of them, not one.
        {"tiny game wait under slowed time", 0.0000001f, false, 2, 4e-9f, 1.0 / 30},
        {"real wait at normal speed", 1.0f, true, 5},
        {"real wait while paused", 0.0f, true, 5},
        {"real wait under slowed time", 0.0000001f, true, 5},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto* owner = world.CreateObject("Owner")->AddComponent<CoreQuietProbe>();
        Time::SetTimeScale(c.scale);
        // In the cases that never finish, done goes out of scope before world. WaitOnce writes it
        // only when resumed, and freeing a suspended frame does not resume it.
        bool done = false;
        owner->StartRoutine(WaitOnce(c.realTime, c.seconds, done));
        // Stops one frame short, so the wait must be open after the loop and end in exactly the
        // next frame. In the slowed case that never ends, 10,000 frames of 0.1 s at a scale of
        // 0.0000001 make only 0.0001 s of game time, far below the 0.5 s needed.
        const int frames = c.framesToFinish ? c.framesToFinish - 1 : 10000;  // 10,000 frames: over 16 minutes
        for (int i = 0; i < frames; ++i) world.Tick(c.frame);
        EXPECT_FALSE(done);
        if (c.framesToFinish) {
            world.Tick(c.frame);
            EXPECT_TRUE(done);
            EXPECT_EQ(world.RunningCoroutineCount(), 0u);
        }
    }
}

TEST_F(Coroutines, APauseHoldsAGameWaitUntilPlayResumes) {
    bool done = false;
    probe->StartRoutine(WaitOnce(false, 0.5f, done));
    world.Tick(0.1);
    world.Tick(0.1);
    Time::SetTimeScale(0.0f);
    // The two frames before the pause give 0.2 s, and these hundred add nothing. Two more after it
    // reach 0.4 s, so only the third completes the 0.5 s.
    for (int i = 0; i < 100; ++i) world.Tick(0.1);
    Time::SetTimeScale(1.0f);
    world.Tick(0.1);
    world.Tick(0.1);
    EXPECT_FALSE(done);
    world.Tick(0.1);
    EXPECT_TRUE(done);
}

Coroutine ResumeEachFrame(CoreProbe& p, int times) {
    for (int i = 0; i < times; ++i) {
        // Waits before it records, so the frame that starts the routine shows no Resumed entry.
        co_await NextFrame{};
        p.Record("Resumed");
    }
}

TEST_F(Coroutines, NextFrameResumesInEachFollowingFrameBetweenUpdateAndLateUpdate) {
    bool started = false;
    probe->onUpdate = [&](CoreProbe& p) {
        // The exchange returns the old value, so only the first OnFrame starts a routine.
        if (!std::exchange(started, true)) p.StartRoutine(ResumeEachFrame(p, 3));
    };
    CoreProbe::Calls().clear();
    for (int i = 0; i < 5; ++i) world.Tick(0.001);
    // The routine starts inside the first OnFrame and is not resumed in that same frame. Frames
    // two to four each resume it once, and the fifth shows that it has ended.
    const Trail expected{"Owner.OnFrame", "Owner.OnFrameEnd",
                         "Owner.OnFrame", "Owner.Resumed", "Owner.OnFrameEnd",
                         "Owner.OnFrame", "Owner.Resumed", "Owner.OnFrameEnd",
                         "Owner.OnFrame", "Owner.Resumed", "Owner.OnFrameEnd",
                         "Owner.OnFrame", "Owner.OnFrameEnd"};
    EXPECT_EQ(CoreProbe::Calls(), expected);
}

// Takes the flag by reference, so both conditions read the test's variable afresh at each check.
Coroutine UntilThenWhile(const bool& flag, Trail& trail) {
    co_await WaitUntil{[&] { return flag; }};
    trail.push_back("until");
    co_await WaitWhile{[&] { return flag; }};
    trail.push_back("while");
}

TEST_F(Coroutines, ConditionWaitsCheckEachFrameAndDoNotNeedTheGameClock) {
    // The scale stays at zero for the whole test, so no progress below can come from game time.
    Time::SetTimeScale(0.0f);
    bool flag = false;
    probe->StartRoutine(UntilThenWhile(flag, trail));
    for (int i = 0; i < 3; ++i) world.Tick(0.1);
    EXPECT_EQ(trail, Trail{});
    flag = true;
    world.Tick(0.1);
    EXPECT_EQ(trail, Trail{"until"});
    // The flag is still true, so the routine is now held by WaitWhile and adds nothing.
    world.Tick(0.1);
    EXPECT_EQ(trail, Trail{"until"});
    flag = false;
    world.Tick(0.1);
    EXPECT_EQ(trail, (Trail{"until", "while"}));
}

Coroutine Inner(Trail& trail, int& freed) {
    FrameGuard guard{&freed};
    trail.push_back("inner begins");
    co_await WaitGameSeconds{0.2f};
    trail.push_back("inner ends");
}
Coroutine Middle(Trail& trail, int& freed) {
    FrameGuard guard{&freed};
    trail.push_back("middle begins");
    co_await Inner(trail, freed);
    trail.push_back("middle goes on");
    co_await NextFrame{};
    trail.push_back("middle ends");
}
Coroutine Outer(Trail& trail, int& freed) {
    FrameGuard guard{&freed};
    co_await Middle(trail, freed);
    trail.push_back("outer ends");
}

TEST_F(Coroutines, ANestedRoutineRunsToItsEndAndItsCallerGoesOnInTheSameFrame) {
    probe->StartRoutine(Outer(trail, freed));
    // StartRoutine runs the routine up to its first real wait before it returns, through all three
    // levels, so both lines are there before any Tick.
    EXPECT_EQ(trail, (Trail{"middle begins", "inner begins"}));
    world.Tick(0.1);
    EXPECT_EQ(trail.size(), 2u);
    // The second frame completes Inner's 0.2 s. Middle goes on at once and then waits for the next
    // frame, so only Inner's frame has been freed.
    world.Tick(0.1);
    EXPECT_EQ(trail, (Trail{"middle begins", "inner begins", "inner ends", "middle goes on"}));
    EXPECT_EQ(freed, 1);
    // Middle ends in this frame and Outer finishes right after it, which frees the other two
    // frames.
    world.Tick(0.1);
    EXPECT_EQ(trail.back(), "outer ends");
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(world.RunningCoroutineCount(), 0u);
}

TEST_F(Coroutines, StoppingANestedRoutineFreesEveryLevel) {
    const CoroutineHandle h = probe->StartRoutine(Outer(trail, freed));
    world.Tick(0.1);
    probe->StopRoutine(h);
    // Stopping by the handle of the outermost routine frees Outer, Middle and Inner within the
    // call, with no further Tick.
    EXPECT_EQ(freed, 3);
    for (int i = 0; i < 5; ++i) world.Tick(0.1);
    // Only the two opening lines remain: nothing resumed, although more than Inner's 0.2 s has
    // passed.
    EXPECT_EQ(trail.size(), 2u);
}

TEST_F(Coroutines, StopRoutineStopsOnlyThatRoutineOfThatComponent) {
    auto* other = world.CreateObject("Other")->AddComponent<CoreQuietProbe>();
    const CoroutineHandle ha = probe->StartRoutine(CountFrames(a, freed));
    const CoroutineHandle hb = probe->StartRoutine(CountFrames(b, freed));
    ASSERT_TRUE(ha && hb && !(ha == hb));
    world.Tick(0.001);
    world.Tick(0.001);
    probe->StopRoutine(ha);
    // Another component's handle, a stopped one and an empty one must all be ignored. The second
    // routine therefore runs in all four frames, and only one frame is freed.
    other->StopRoutine(hb);  // not its routine
    probe->StopRoutine(ha);  // already stopped
    probe->StopRoutine({});
    world.Tick(0.001);
    world.Tick(0.001);
    EXPECT_EQ(a, 2);  // begun between frames: resumed in each of the two frames before the stop
    EXPECT_EQ(b, 4);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(world.RunningCoroutineCount(), 1u);
}

TEST_F(Coroutines, StopAllRoutinesLeavesOtherComponentsRoutinesRunning) {
    auto* other = world.CreateObject("Other")->AddComponent<CoreQuietProbe>();
    probe->StartRoutine(CountFrames(a, freed));
    probe->StartRoutine(CountFrames(b, freed));
    other->StartRoutine(CountFrames(c, freed));
    probe->StopAllRoutines();
    // Both frames are freed inside StopAllRoutines, before either routine has been resumed once.
    EXPECT_EQ(freed, 2);
    for (int i = 0; i < 3; ++i) world.Tick(0.001);
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(c, 3);
}

TEST_F(Coroutines, DeactivatingTheObjectOrAParentStopsRoutinesForGoodButDisablingTheComponentDoesNot) {
    SceneObject* child = world.CreateObject("Child", owner);
    auto* childOwner = child->AddComponent<CoreQuietProbe>();
    int& own = a;
    int& nested = b;
    probe->StartRoutine(CountFrames(own, freed));
    childOwner->StartRoutine(CountFrames(nested, freed));

    // Disabling the component leaves its object active, so both routines still count the next two
    // frames.
    probe->SetEnabled(false);
    world.Tick(0.001);
    world.Tick(0.001);
    EXPECT_EQ(own, 2);
    EXPECT_EQ(nested, 2);

    // Hiding the owner frees both routines within the call, the child's too, as it becomes
    // inactive through its parent. Showing the owner again must not bring them back, so both
    // counts stay at 2.
    owner->SetShown(false);
    EXPECT_EQ(freed, 2);
    owner->SetShown(true);
    probe->SetEnabled(true);
    for (int i = 0; i < 3; ++i) world.Tick(0.001);
    EXPECT_EQ(own, 2);
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(world.RunningCoroutineCount(), 0u);
}

TEST_F(Coroutines, DestroyingTheObjectStopsItsRoutinesAtTheEndOfTheFrame) {
    int& count = a;
    probe->StartRoutine(CountFrames(count, freed));
    world.Tick(0.001);
    // The request takes effect at the end of the next Tick, after routines have resumed: the count
    // goes from 1 to 2, and then the frame is freed.
    world.Destroy(owner);
    world.Tick(0.001);  // still resumes in the frame of the Destroy call
    EXPECT_EQ(count, 2);
    EXPECT_EQ(freed, 1);
    world.Tick(0.001);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(world.RunningCoroutineCount(), 0u);
}

Coroutine HideOwnObject(SceneObject& self, Trail& trail, int& freed) {
    FrameGuard guard{&freed};
    co_await NextFrame{};
    trail.push_back("hiding");
    // The routine is itself running when this call stops it. A coroutine's frame may be destroyed
    // only while suspended, so freeing it has to wait for the next co_await.
    self.SetShown(false);
    co_await NextFrame{};
    trail.push_back("resumed after hiding");
}

TEST_F(Coroutines, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    int& other = a;
    probe->StartRoutine(HideOwnObject(*owner, trail, freed));
    // Started second, so it comes after the routine that is stopped in the middle of the pass.
    world.CreateObject("Bystander")->AddComponent<CoreQuietProbe>()->StartRoutine(CountFrames(other, freed));
    for (int i = 0; i < 3; ++i) world.Tick(0.001);
    EXPECT_EQ(trail, Trail{"hiding"});
    EXPECT_EQ(freed, 1);
    owner->SetShown(true);
    // Showing the owner again gives a routine kept by mistake three frames in which to resume,
    // while the bystander must gain exactly three.
    const int before = other;
    for (int i = 0; i < 3; ++i) world.Tick(0.001);
    EXPECT_EQ(trail, Trail{"hiding"});
    EXPECT_EQ(other, before + 3);  // the routine after it in the same pass kept running
}

Coroutine HideAtOnce(SceneObject& self, Trail& trail) {
    // Runs inside StartRoutine, so the object is already inactive when the routine reaches its
    // first wait.
    self.SetShown(false);
    co_await NextFrame{};
    trail.push_back("resumed");
}

TEST_F(Coroutines, ARoutineThatDeactivatesItsObjectBeforeItsFirstWaitNeverResumes) {
    probe->StartRoutine(HideAtOnce(*owner, trail));
    // Shown again before any frame runs, so the empty trail proves that the routine was dropped
    // and not merely held while the object was hidden.
    owner->SetShown(true);
    for (int i = 0; i < 3; ++i) world.Tick(0.001);
    EXPECT_EQ(trail, Trail{});
    EXPECT_EQ(world.RunningCoroutineCount(), 0u);
}

TEST_F(Coroutines, ARoutineCannotStartOnAnInactiveObject) {
    owner->SetShown(false);
    int& count = a;
    // The refusal shows in three ways: an empty handle, a log line and no routine counted as
    // running.
    EXPECT_FALSE(probe->StartRoutine(CountFrames(count, freed)));
    EXPECT_TRUE(LoggedSince("inactive"));
    EXPECT_EQ(world.RunningCoroutineCount(), 0u);
}

Coroutine Fails(Trail& trail) {
    // Waits first, so the exception is thrown while a Tick resumes the routine and not inside
    // StartRoutine.
    co_await NextFrame{};
    trail.push_back("about to fail");
    throw std::runtime_error("out of ammunition");
}

TEST_F(Coroutines, ARoutineThatThrowsIsLoggedAndStopped) {
    probe->StartRoutine(Fails(trail));
    // The exception must not escape from Tick. The frames after the failure run normally and do
    // not resume the routine.
    for (int i = 0; i < 3; ++i) world.Tick(0.001);
    EXPECT_EQ(trail, Trail{"about to fail"});
    EXPECT_TRUE(LoggedSince("out of ammunition"));
    EXPECT_EQ(world.RunningCoroutineCount(), 0u);
}

}  // namespace
}  // namespace cw::coretest
