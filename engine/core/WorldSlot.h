// A class-wide value that each World keeps for itself: game code names it as the game's design
// does (GameStateManager::instance, GameStateManager::isGameRunning) and reads and writes it as
// before, but every world has its own, so two engines never see each other's. Its first value in
// a world is the one the slot was declared with.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace cw {

namespace detail {

struct SlotValueBase {
    virtual ~SlotValueBase() = default;
};

template <class T>
struct SlotValue : SlotValueBase {
    explicit SlotValue(const T& initial) : value(initial) {}
    T value;
};

// Every slot's value in the current world, by the slot's number (a world must be current).
std::vector<std::unique_ptr<SlotValueBase>>& CurrentSlotValues();

inline std::size_t NextSlotNumber() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace detail

template <class T>
class WorldSlot {
public:
    WorldSlot() = default;
    explicit WorldSlot(T initial) : initial(std::move(initial)) {}
    WorldSlot(const WorldSlot&) = delete;
    WorldSlot& operator=(const WorldSlot&) = delete;

    // The current world's value (a world must be current).
    T& Value() const {
        auto& values = detail::CurrentSlotValues();
        if (number >= values.size()) values.resize(number + 1);
        auto& held = values[number];
        if (!held) held = std::make_unique<detail::SlotValue<T>>(initial);
        return static_cast<detail::SlotValue<T>&>(*held).value;
    }

    operator T&() const { return Value(); }
    WorldSlot& operator=(T value) {
        Value() = std::move(value);
        return *this;
    }

    // For slots holding a reference (Ref<T>): the calls game code makes on it.
    auto Get() const requires requires(T& t) { t.Get(); } { return Value().Get(); }
    template <class... A>
    void Reset(A&&... a) const requires requires(T& t) { t.Reset(std::forward<A>(a)...); } {
        Value().Reset(std::forward<A>(a)...);
    }
    auto operator->() const requires requires(T& t) { t.Get(); } { return Value().Get(); }
    explicit operator bool() const requires requires(T& t) { t.Get(); } { return Value().Get() != nullptr; }
    // For slots holding an object of another kind (a notification): its members.
    T* operator->() const requires(std::is_class_v<T> && !requires(T& t) { t.Get(); }) { return &Value(); }

    WorldSlot& operator++() {
        ++Value();
        return *this;
    }

private:
    T initial{};
    std::size_t number = detail::NextSlotNumber();
};

}  // namespace cw
