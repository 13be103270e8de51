/*
 * Turns the component's fields into voices on the world's shared Mixer and keeps those voices in
 * step with the fields. Play starts the one tracked voice, PlayOnce adds independent ones to
 * oneShots, and both take gain and pan from Place. OnFrameEnd first drops handles whose voices the
 * mixer no longer has, then sends the current values to the rest. The mixer may end a voice by
 * itself, so a stored handle can be stale until the next frame end.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace cw {

namespace {

// Distance at which a fully 3D source is heard at half its volume.
constexpr float kHalfVolumeDistance = 10.0f;

}  // namespace

// Designer fields: clip (none), volume (1), pitch (1), positionalMix (0), loop (false),
// playOnShow (false), mute (false), group (Effects). Handlers: Play, Stop, Pause, Resume.
void AudioSource::Register(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip, FieldMode::Designer);
    t.Field("volume", &AudioSource::volume, FieldMode::Designer);
    t.Field("pitch", &AudioSource::pitch, FieldMode::Designer);
    t.Field("positionalMix", &AudioSource::positionalMix, FieldMode::Designer);
    t.Field("loop", &AudioSource::loop, FieldMode::Designer);
    t.Field("playOnShow", &AudioSource::playOnShow, FieldMode::Designer);
    t.Field("mute", &AudioSource::mute, FieldMode::Designer);
    t.Field("group", &AudioSource::group, FieldMode::Designer);
    t.Handler("Play", &AudioSource::Play);
    t.Handler("Stop", &AudioSource::Stop);
    t.Handler("Pause", &AudioSource::Pause);
    t.Handler("Resume", &AudioSource::Resume);
}
CW_REGISTER_TYPE(AudioSource)

// ============================================================================================
// Playing
// ============================================================================================

void AudioSource::Play() {
    Mixer& mixer = AudioSystem::GetMixer();
    // The old voice goes before the checks below, so a Play that is refused, or finds no clip,
    // still silences what was playing.
    mixer.Stop(voice);
    voice = NoVoice;
    if (!IsLive()) {
        Log::Debug("AudioSource on '" + GetSceneObject().GetPath() + "': cannot play while it is disabled or hidden");
        return;
    }
    if (!clip) return;
    const AudioClip* c = clip.Get();
    if (!c) {
        Warn("no clip named '" + clip.name + "'");
        return;
    }
    const Placement at = Place();
    PlayOptions options;
    options.volume = at.gain;
    options.pitch = pitch;
    options.loop = loop;
    options.pan = at.pan;
    options.sourcePath = ObjectPath::Of(GetSceneObject());
    // Taken before mute and distance apply: volume 0.8, fully 3D and 10 units away, gives
    // options.volume 0.4 but sourceVolume 0.8.
    options.sourceVolume = volume;
    options.positional = positionalMix > 0.0f;
    options.group = group;
    // An empty clip returns a handle with no voice behind it; the next OnFrameEnd clears it.
    voice = mixer.Play(*c, options);
}

void AudioSource::Stop() {
    AudioSystem::GetMixer().Stop(voice);
    voice = NoVoice;
}

void AudioSource::Pause() { AudioSystem::GetMixer().SetPaused(voice, true); }

void AudioSource::Resume() { AudioSystem::GetMixer().SetPaused(voice, false); }

void AudioSource::PlayOnce(const ClipRef& oneShotClip, float volumeScale) {
    if (!IsLive()) {
        Log::Debug("AudioSource on '" + GetSceneObject().GetPath() + "': cannot play a one-shot while it is disabled or hidden");
        return;
    }
    const AudioClip* c = oneShotClip.Get();
    if (!c) {
        // An empty reference is a quiet no-op; a name that finds no clip is warned about.
        if (oneShotClip) Warn("no clip named '" + oneShotClip.name + "'");
        return;
    }
    const Placement at = Place();
    PlayOptions options;
    options.volume = at.gain * volumeScale;
    options.pitch = pitch;
    options.pan = at.pan;
    options.oneShot = true;
    options.sourcePath = ObjectPath::Of(GetSceneObject());
    options.sourceVolume = volume * volumeScale;
    options.positional = positionalMix > 0.0f;
    options.group = group;
    const VoiceHandle shot = AudioSystem::GetMixer().Play(*c, options);
    // The scale is kept with the handle because OnFrameEnd works the gain out afresh; without it a
    // shot fired at 0.5 would jump to the source's full gain at the next frame end.
    if (shot != NoVoice) oneShots.push_back({shot, volumeScale});
}

bool AudioSource::IsPlaying() const {
    // The stored handle may outlive its voice until the next OnFrameEnd, so the mixer has the last
    // word.
    return voice != NoVoice && IsLive() && AudioSystem::GetMixer().IsPlaying(voice);
}

void AudioSource::PlayAt(const ClipRef& clip, const glm::vec3& position, float volume) {
    World* world = World::TryCurrent();
    if (!world || !clip) return;
    // Checked before the holder is made, so a wrong name leaves no object behind in the world.
    if (!clip.Get()) {
        Log::Warning("AudioSource::PlayAt: no clip named '" + clip.name + "'");
        return;
    }
    SceneObject* holder = world->CreateObject("One shot audio");
    holder->GetTransform().SetPosition(position);
    AudioSource* source = holder->AddComponent<AudioSource>();
    // Play reads these fields, so they are set first. If no voice starts, the holder has nothing
    // to wait for and OnFrameEnd destroys it.
    source->clip = clip;
    source->volume = volume;
    source->positionalMix = 1.0f;
    source->destroyWhenDone = true;
    source->Play();
}

// ============================================================================================
// Life cycle
// ============================================================================================

// Playing on awake happens in OnEnabled, which follows OnCreated on the first activation.
void AudioSource::OnCreated() {}

void AudioSource::OnEnabled() {
    if (playOnShow) Play();
}

void AudioSource::OnDisabled() {
    Stop();
    StopOneShots();
}

void AudioSource::OnDestroyed() {
    Stop();
    StopOneShots();
}

void AudioSource::OnFrameEnd() {
    Mixer& mixer = AudioSystem::GetMixer();
    // Only a voice that is still there is worth keeping in step (a paused one still is).
    if (voice != NoVoice && !mixer.GetPosition(voice)) voice = NoVoice;
    std::erase_if(oneShots, [&](const OneShot& s) { return !mixer.GetPosition(s.voice); });

    if (voice != NoVoice || !oneShots.empty()) {
        const Placement at = Place();
        if (voice != NoVoice) {
            mixer.SetVolume(voice, at.gain);
            mixer.SetPitch(voice, pitch);
            mixer.SetPan(voice, at.pan);
            // Loop goes to the main voice alone; one-shots keep the setting they started with.
            mixer.SetLoop(voice, loop);
        }
        for (const OneShot& s : oneShots) {
            mixer.SetVolume(s.voice, at.gain * s.volumeScale);
            mixer.SetPitch(s.voice, pitch);
            mixer.SetPan(s.voice, at.pan);
        }
    }

    // Game-time delays would keep the holder around forever at time scale 0; the clip's own
    // end, on the real clock, is what says it is done.
    if (destroyWhenDone && voice == NoVoice && oneShots.empty() && !GetSceneObject().IsDestroyPending())
        World::Current().Destroy(&GetSceneObject());
}

// ============================================================================================
// Placement
// ============================================================================================

AudioSource::Placement AudioSource::Place() const {
    Placement out;
    // Mute lowers the gain instead of stopping the voice, so the clip keeps its time and unmuting
    // joins it midway.
    out.gain = mute ? 0.0f : std::max(0.0f, volume);
    const float blend = std::clamp(positionalMix, 0.0f, 1.0f);
    const AudioListener* listener = AudioSystem::GetListener();
    // With no listener even a 3D source plays flat: its own gain, centred.
    if (blend <= 0.0f || !listener) return out;

    const glm::vec3 offset = GetTransform().GetPosition() - listener->GetPosition();
    const float distance = glm::length(offset);
    // A source almost on top of the listener has no direction; the threshold avoids dividing by
    // zero and leaves it centred.
    const float side = distance > 1e-4f ? glm::dot(offset / distance, listener->GetRight()) : 0.0f;
    // Falls off smoothly without reaching zero: 1 at distance 0, 0.5 at 10, 0.25 at 30.
    const float attenuation = 1.0f / (1.0f + distance / kHalfVolumeDistance);
    // The flat share ignores distance: blend 0.5 at distance 30 gives 0.5 + 0.5 * 0.25 = 0.625 of
    // the volume.
    out.gain *= (1.0f - blend) + blend * attenuation;
    out.pan = blend * std::clamp(side, -1.0f, 1.0f);
    return out;
}

void AudioSource::StopOneShots() {
    Mixer& mixer = AudioSystem::GetMixer();
    for (const OneShot& s : oneShots) mixer.Stop(s.voice);
    oneShots.clear();
}

}  // namespace cw
