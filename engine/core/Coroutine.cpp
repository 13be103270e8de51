/*
 * Translates what a routine awaits into a CoroutineWait stored in its promise, then suspends it.
 * Nothing here resumes a routine; the record holds what the scheduler needs to decide when. A
 * current World must exist, since frame and clock are read from it.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/World.h"

namespace cw {
namespace {

CoroutineWait Timed(CoroutineWait::Kind kind, double until) {
    CoroutineWait w;
    w.kind = kind;
    w.until = until;
    const World& world = World::Current();
    // With frameCount 10, a wait begun inside the frame records 10, but one begun between frames
    // records 9, so frame 10 is not ruled out for it.
    w.frame = world.GetTime().frameCount - (world.IsInFrame() ? 0 : 1);
    return w;
}

}  // namespace

// Each wait remembers the frame it began in: the scheduler never resumes it in that frame.
std::suspend_always Coroutine::promise_type::await_transform(WaitGameSeconds w) {
    const TimeState& t = World::Current().GetTime();
    wait = Timed(CoroutineWait::Kind::GameTime, t.gameTime + double(w.seconds));
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitRealSeconds w) {
    const TimeState& t = World::Current().GetTime();
    wait = Timed(CoroutineWait::Kind::RealTime, t.realTime + double(w.seconds));
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(NextFrame) {
    wait = Timed(CoroutineWait::Kind::NextFrame, 0.0);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitUntil w) {
    wait = Timed(CoroutineWait::Kind::Condition, 0.0);
    wait.condition = std::move(w.condition);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitWhile w) {
    wait = Timed(CoroutineWait::Kind::Condition, 0.0);
    // Inverting the test lets WaitWhile share the Condition kind, which ends on true.
    wait.condition = [c = std::move(w.condition)] { return !c(); };
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(Coroutine&& nested) {
    child = nested.Release();
    // An empty nested routine has no promise to link, hence the check.
    if (child) child.promise().parent = std::coroutine_handle<promise_type>::from_promise(*this);
    wait = Timed(CoroutineWait::Kind::Child, 0.0);
    return {};
}

}  // namespace cw
