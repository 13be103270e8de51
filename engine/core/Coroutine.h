// Resumable routines on C++20 coroutines. A component starts one with StartRoutine; inside,
// `co_await WaitGameSeconds{1.5f}`, `co_await NextFrame{}`, `co_await WaitRealSeconds{1}`,
// `co_await WaitUntil{[&] { return ready; }}`, or `co_await Other()` to run another routine to its
// end before going on.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace cw {

struct WaitGameSeconds { float seconds; };          // game clock
struct WaitRealSeconds { float seconds; };  // real clock, ignores the time scale
struct NextFrame {};
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

// What a suspended routine is waiting for; the scheduler checks it once per frame.
struct CoroutineWait {
    enum class Kind { None, NextFrame, GameTime, RealTime, Condition, Child } kind = Kind::None;
    double until = 0.0;
    std::int64_t frame = 0;  // the frame the wait began in
    std::function<bool()> condition;  // resume when true
};

class Coroutine {
public:
    struct promise_type {
        CoroutineWait wait;
        std::coroutine_handle<promise_type> child;   // nested routine being awaited
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // The awaitables: each records the wait and suspends.
        std::suspend_always await_transform(WaitGameSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(Coroutine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle(h) {}
    Coroutine(Coroutine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    // Gives up ownership of the frame (to the scheduler).
    Handle Release() { return std::exchange(handle, {}); }
    bool IsValid() const { return bool(handle); }

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// Identifies a started routine, for StopRoutine. Zero means none.
struct CoroutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

}  // namespace cw
