// A behaviour attached to a scene object. The engine calls its life-cycle hooks; the frame order
// and the exact guarantees of each hook are written down in engine/core/FrameOrder.h.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cw {

class GameObject;
class Transform;
struct TypeInfo;

// Which per-frame hooks a component type overrides; derived at registration so that a frame
// walks only the components that have work.
enum ComponentHooks : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookApplicationPause = 1u << 3,
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    const TypeInfo& GetType() const { return *type; }
    const std::string& GetTypeName() const;

    // The designer's switch. Turning it off stops Update/LateUpdate/FixedUpdate and raises
    // OnDisable; coroutines keep running (they stop only with the object's activity).
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // --- life-cycle hooks (called by the engine only) --------------------------------------
    // Awake: once, when the object first becomes active in the hierarchy. Fields and references
    //   from the scene file are set; sibling components may not have run Awake yet.
    virtual void Awake() {}
    // OnEnable / OnDisable: on every change of "active and enabled".
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Start: once, before the first Update. The whole scene has run Awake by then.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // FixedUpdate: on each fixed step of game time (0.02 s).
    virtual void FixedUpdate() {}
    // OnDestroy: when the component or its object is really destroyed (only if it had awoken).
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    // --- coroutines ------------------------------------------------------------------------
    // Runs the routine at once up to its first wait. The routine stops when this component's
    // object is deactivated or destroyed, or through the returned handle.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // --- delayed calls by handler name (game clock) ------------------------------------------
    // The handler must be a registered handler of this component's type taking no argument.
    void Invoke(std::string_view handler, float delaySeconds);
    void InvokeRepeating(std::string_view handler, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view handler);
    void CancelInvoke();
    bool IsInvoking(std::string_view handler) const;

    bool HasAwoken() const { return awoken; }
    bool HasStarted() const { return started; }

protected:
    Component() = default;

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject = nullptr;
    const TypeInfo* type = nullptr;
    std::uint32_t hooks = 0;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledNow = false;     // OnEnable raised and not yet matched by OnDisable
    bool startQueued = false;
    int updateSlot = -1, lateSlot = -1, fixedSlot = -1, pauseSlot = -1;
};

}  // namespace cw
