// Runs actions on the main thread: any thread posts, and the main loop runs what is waiting once per
// frame. The ads service reports from its own thread; whatever touches the game goes through here.
// Each World has one (World::GetDispatcher); a fresh world starts with nothing waiting.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace cw {

class MainThreadDispatcher {
public:
    // The current world's, which the engine's main loop drains each frame. Only on a thread with
    // a current world (a programmer mistake, an assertion, otherwise): a worker posts to the
    // dispatcher it was given when its work was asked for, never to whichever world is current.
    static MainThreadDispatcher& Instance();

    MainThreadDispatcher() = default;
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // Any thread.
    void Post(std::function<void()> action);

    // Main thread, once per frame. Runs, in posting order, the actions posted before the call;
    // actions they post wait for the next call, so one frame's work cannot grow without end.
    // An action that throws is logged as an error and the rest still run. Returns how many ran.
    std::size_t RunPending();

    std::size_t PendingCount() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

}  // namespace cw
