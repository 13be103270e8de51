/*
 * Passes a component's requests on to the current World: routines and delayed calls are handed
 * over with the component itself, and no timer or routine state is kept here. Switching a
 * component on or off stores the flag first and then tells the world, which keeps OnEnabled and
 * OnDisabled paired through enabledNow.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace cw {

Component::~Component() {
    // Components leave the index when destroyed or hidden; this covers one freed any other way.
    if (indexedIn) indexedIn->UnindexComponent(*this);
}

Transform& Component::GetTransform() const { return sceneObject->GetTransform(); }

const std::string& Component::GetTypeName() const { return type->name; }

void Component::Warn(const std::string& message) const {
    // The path reads "?" while the component has no object; type must already be set, since
    // GetTypeName reads it unchecked.
    Log::Warning(GetTypeName() + " on '" + (sceneObject ? sceneObject->GetPath() : std::string("?")) + "': " + message);
}

bool Component::IsLive() const {
    return enabled && sceneObject && sceneObject->IsActiveInScene() && !IsDestroyed();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    World* world = World::TryCurrent();
    // With no world, or on an inactive or destroyed object, only the flag changes and no hook is
    // raised from here.
    if (!world || !sceneObject || !sceneObject->IsActiveInScene() || IsDestroyed()) return;
    if (value && !enabledNow) world->OnComponentEnabled(*this);
    else if (!value && enabledNow) world->OnComponentDisabled(*this);
}

CoroutineHandle Component::StartRoutine(Coroutine routine) {
    return World::Current().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(CoroutineHandle handle) { World::Current().StopRoutine(*this, handle); }
void Component::StopAllRoutines() { World::Current().StopAllRoutines(*this); }

void Component::CallLater(std::string_view handler, float delaySeconds) {
    // The negative repeat sets a single call apart from CallRepeating's, as both use the same
    // World function.
    World::Current().CallLater(*this, handler, delaySeconds, -1.0f);
}
void Component::CallRepeating(std::string_view handler, float delaySeconds, float repeatSeconds) {
    World::Current().CallLater(*this, handler, delaySeconds, repeatSeconds);
}
void Component::CancelCalls(std::string_view handler) { World::Current().CancelCalls(*this, handler, false); }
void Component::CancelCalls() { World::Current().CancelCalls(*this, {}, true); }
bool Component::IsCallPending(std::string_view handler) const { return World::Current().IsCallPending(*this, handler); }

}  // namespace cw
