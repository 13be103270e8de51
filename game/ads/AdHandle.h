// One advert held by the ad manager that the ads service's worker thread stores and clears while
// the game reads it on the main thread (the rewarded interstitial, the app-open advert).
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace cw {

template <class T>
class AdHandle {
public:
    std::shared_ptr<T> Get() const {
        std::lock_guard lock(mutex);
        return held;
    }
    // The advert let go of is released after the lock, as are those of Take and Reset.
    void Set(std::shared_ptr<T> ad) {
        std::lock_guard lock(mutex);
        held.swap(ad);
    }
    // Lets go of the held advert and hands it over (empty when none was held).
    std::shared_ptr<T> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(held, nullptr);
    }
    void Reset() { Take(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    mutable std::mutex mutex;
    std::shared_ptr<T> held;
};

}  // namespace cw
