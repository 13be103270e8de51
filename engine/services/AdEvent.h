// An event of an advert that any number of handlers listen to. The ads service raises it on its own
// worker thread while the game adds and removes handlers on the main thread, hence the lock.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace cw {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    // Returns a token for Remove.
    int Add(Handler handler) {
        std::lock_guard lock(mutex);
        handlers.emplace_back(nextToken, std::move(handler));
        return nextToken++;
    }
    AdEvent& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    void Remove(int token) {
        std::lock_guard lock(mutex);
        std::erase_if(handlers, [token](const auto& entry) { return entry.first == token; });
    }
    void Clear() {
        std::lock_guard lock(mutex);
        handlers.clear();
    }
    std::size_t HandlerCount() const {
        std::lock_guard lock(mutex);
        return handlers.size();
    }

    // Calls every handler in the order added. The list is copied first so that a handler may add
    // or remove handlers, or touch the advert, without deadlocking.
    void Raise(Args... args) const {
        std::vector<std::pair<int, Handler>> copy;
        {
            std::lock_guard lock(mutex);
            copy = handlers;
        }
        for (const auto& entry : copy) entry.second(args...);
    }

private:
    mutable std::mutex mutex;
    std::vector<std::pair<int, Handler>> handlers;
    int nextToken = 1;
};

}  // namespace cw
