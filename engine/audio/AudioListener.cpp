#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace cw {

// Designer fields: none.
void AudioListener::Register(TypeBuilder<AudioListener>&) {}
CW_REGISTER_TYPE(AudioListener)

glm::vec3 AudioListener::GetPosition() const { return GetTransform().GetPosition(); }

glm::vec3 AudioListener::GetRight() const { return GetTransform().Right(); }

void AudioListener::OnEnable() { AudioSystem::AddListener(*this); }

void AudioListener::OnDisable() { AudioSystem::RemoveListener(*this); }

}  // namespace cw
