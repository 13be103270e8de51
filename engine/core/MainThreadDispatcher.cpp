/*
 * Queues actions from any thread and runs them in batches on the caller's thread, with a mutex
 * guarding just the queue.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace cw {

MainThreadDispatcher& MainThreadDispatcher::Instance() { return World::Current().GetDispatcher(); }

void MainThreadDispatcher::Post(std::function<void()> action) {
    // Calling an empty function would throw later, so it is dropped here.
    if (!action) return;
    std::lock_guard lock(mutex);
    pending.push_back(std::move(action));
}

std::size_t MainThreadDispatcher::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        // Taking the whole queue lets actions run without the lock; an action that posts would
        // otherwise deadlock.
        batch.swap(pending);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("main-thread action failed: ") + e.what());
        } catch (...) {
            Log::Error("main-thread action failed with an unknown exception");
        }
    }
    // Actions that threw count too.
    return batch.size();
}

std::size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(mutex);
    return pending.size();
}

}  // namespace cw
