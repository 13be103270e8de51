/*
 * Plays one randomly drawn clip once and ties its pitch to the game's time scale. Creation makes
 * sure there is an audio source, the first frame caches it and starts the clip, and OnFrame then
 * only updates the pitch.
 */
#include "game/combat/AS_SoundOnHit.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace cw {

namespace {
constexpr float kLowestPitch = 0.5f;
}  // namespace

// Fields: audiosource (run time), Sounds (none; set by the creating hit zone).
void AS_SoundOnHit::Register(TypeBuilder<AS_SoundOnHit>& t) {
    t.Field("audiosource", &AS_SoundOnHit::audiosource, FieldMode::RunTime);
    t.Field("Sounds", &AS_SoundOnHit::Sounds, FieldMode::Designer);
}
CW_REGISTER_TYPE(AS_SoundOnHit)

void AS_SoundOnHit::OnCreated() {
    if (!GetSceneObject().GetComponent<AudioSource>()) GetSceneObject().AddComponent<AudioSource>();
}

void AS_SoundOnHit::OnFirstFrame() {
    audiosource = GetSceneObject().GetComponent<AudioSource>();
    AudioSource* source = audiosource.Get();
    if (!source || Sounds.empty()) return;
    // Set before Play, so that a hit during slow motion starts at the slowed pitch.
    FollowTimeScale();
    source->positionalMix = 1.0f;
    source->clip = Sounds[std::size_t(Random::Range(0, int(Sounds.size())))];
    source->loop = false;
    source->Play();
}

void AS_SoundOnHit::OnFrame() { FollowTimeScale(); }

void AS_SoundOnHit::FollowTimeScale() {
    // A time scale of 0.2 gives pitch 0.5, a scale of 1 gives 1.
    if (AudioSource* source = audiosource.Get()) source->pitch = std::max(Time::GetTimeScale(), kLowestPitch);
}

}  // namespace cw
