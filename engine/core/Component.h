// A behaviour attached to a scene object. The engine calls its life-cycle hooks; the frame order
// and the exact guarantees of each hook are written down in engine/core/FrameOrder.h.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cw {

class SceneObject;
class Transform;
class World;
struct TypeInfo;

// Which per-frame hooks a component type overrides; derived at registration so that a frame
// walks only the components that have work.
enum ComponentHooks : std::uint32_t {
    kHookFrame = 1u << 0,
    kHookFrameEnd = 1u << 1,
    kHookPhysicsStep = 1u << 2,
    kHookAppPaused = 1u << 3,
};

class Component : public Object {
public:
    ~Component() override;

    SceneObject& GetSceneObject() const { return *sceneObject; }
    Transform& GetTransform() const;
    const TypeInfo& GetType() const { return *type; }
    const std::string& GetTypeName() const;

    // The designer's switch. Turning it off stops OnFrame/OnFrameEnd/OnPhysicsStep and raises
    // OnDisabled; coroutines keep running (they stop only with the object's activity).
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool IsLive() const;

    // --- life-cycle hooks (called by the engine only) --------------------------------------
    // OnCreated: once, when the object first becomes active in the hierarchy. Fields and references
    //   from the scene file are set; sibling components may not have run OnCreated yet.
    virtual void OnCreated() {}
    // OnEnabled / OnDisabled: on every change of "active and enabled".
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    // OnFirstFrame: once, before the first OnFrame. The whole scene has run OnCreated by then.
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnFrameEnd() {}
    // OnPhysicsStep: on each fixed step of game time (0.02 s).
    virtual void OnPhysicsStep() {}
    // OnDestroyed: when the component or its object is really destroyed (only if it had awoken).
    virtual void OnDestroyed() {}
    virtual void OnAppPaused(bool paused) { (void)paused; }

    // --- messages --------------------------------------------------------------------------
    // A warning in the log naming this component's type and its object's path:
    // "Type on 'Canvas/Panel': message". Bad data a designer can fix goes through here.
    void Warn(const std::string& message) const;

    // --- coroutines ------------------------------------------------------------------------
    // Runs the routine at once up to its first wait. The routine stops when this component's
    // object is deactivated or destroyed, or through the returned handle.
    CoroutineHandle StartRoutine(Coroutine routine);
    void StopRoutine(CoroutineHandle handle);
    void StopAllRoutines();

    // --- delayed calls by handler name (game clock) ------------------------------------------
    // The handler must be a registered handler of this component's type taking no argument.
    void CallLater(std::string_view handler, float delaySeconds);
    void CallRepeating(std::string_view handler, float delaySeconds, float repeatSeconds);
    void CancelCalls(std::string_view handler);
    void CancelCalls();
    bool IsCallPending(std::string_view handler) const;

    bool HasAwoken() const { return awoken; }
    bool HasStarted() const { return started; }

protected:
    Component() = default;

private:
    friend class World;
    friend class SceneObject;
    SceneObject* sceneObject = nullptr;
    const TypeInfo* type = nullptr;
    std::uint32_t hooks = 0;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledNow = false;     // OnEnabled raised and not yet matched by OnDisabled
    bool startQueued = false;
    World* indexedIn = nullptr;  // the world whose index of live components lists it
    int updateSlot = -1, lateSlot = -1, fixedSlot = -1, pauseSlot = -1;
};

}  // namespace cw
