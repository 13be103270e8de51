// Base of everything that lives in a scene (objects and components), and the weak reference
// that game code holds to them: a reference to something destroyed reads as empty.
#pragma once

#include <memory>
#include <string>

namespace cw {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once the object has really been destroyed (end of frame after Destroy).
    bool IsDestroyed() const { return destroyed; }
    // True from the Destroy call on, before the end of the frame removes it.
    bool IsDestroyPending() const { return destroyPending; }

private:
    friend class World;
    friend class SceneObject;
    bool destroyed = false;
    bool destroyPending = false;
};

// A non-owning reference to a scene object or component. Reads as empty (nullptr) once its
// target is destroyed, so game code can always ask "is it still there?".
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    void Reset(T* target = nullptr) {
        if (!target) {
            ptr.reset();
            return;
        }
        ptr = std::shared_ptr<T>(target->shared_from_this(), target);
    }

    T* Get() const {
        auto locked = ptr.lock();
        if (!locked || locked->IsDestroyed()) return nullptr;
        return locked.get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    std::weak_ptr<T> ptr;
};

}  // namespace cw
