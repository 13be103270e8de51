#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace cw {

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }

const std::string& Component::GetTypeName() const { return type->name; }

bool Component::IsActiveAndEnabled() const {
    return enabled && gameObject && gameObject->IsActiveInHierarchy() && !IsDestroyed();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    World* world = World::TryCurrent();
    if (!world || !gameObject || !gameObject->IsActiveInHierarchy() || IsDestroyed()) return;
    if (value && !enabledNow) world->OnComponentEnabled(*this);
    else if (!value && enabledNow) world->OnComponentDisabled(*this);
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    return World::Current().StartCoroutine(*this, std::move(routine));
}
void Component::StopCoroutine(CoroutineHandle handle) { World::Current().StopCoroutine(*this, handle); }
void Component::StopAllCoroutines() { World::Current().StopAllCoroutines(*this); }

void Component::Invoke(std::string_view handler, float delaySeconds) {
    World::Current().Invoke(*this, handler, delaySeconds, -1.0f);
}
void Component::InvokeRepeating(std::string_view handler, float delaySeconds, float repeatSeconds) {
    World::Current().Invoke(*this, handler, delaySeconds, repeatSeconds);
}
void Component::CancelInvoke(std::string_view handler) { World::Current().CancelInvoke(*this, handler, false); }
void Component::CancelInvoke() { World::Current().CancelInvoke(*this, {}, true); }
bool Component::IsInvoking(std::string_view handler) const { return World::Current().IsInvoking(*this, handler); }

}  // namespace cw
