/*
 * Enters the listener in AudioSystem's list while it is enabled, and reads position and right
 * vector from the transform on each call.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"

namespace cw {

// Designer fields: none.
void AudioListener::Register(TypeBuilder<AudioListener>&) {}
CW_REGISTER_TYPE(AudioListener)

glm::vec3 AudioListener::GetPosition() const { return GetTransform().GetPosition(); }

glm::vec3 AudioListener::GetRight() const { return GetTransform().Right(); }

void AudioListener::OnEnabled() { AudioSystem::AddListener(*this); }

// The list holds raw pointers.
void AudioListener::OnDisabled() { AudioSystem::RemoveListener(*this); }

}  // namespace cw
