// A sound source on a scene object: a clip with volume, pitch, loop and spatial blend, played,
// stopped or fired as one-shots. A source on a hidden object falls silent.
#pragma once

#include "engine/audio/ClipRef.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace cw {

class AudioSource : public Component {
public:
    static void Register(TypeBuilder<AudioSource>& t);

    ClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    float positionalMix = 0.0f;  // 0 = flat 2D, 1 = fully positioned in 3D
    bool loop = false;
    bool playOnShow = false;
    bool mute = false;
    // The mix's volume it answers to: the music's, or the effects' (every other sound).
    SoundGroup group = SoundGroup::Effects;

    void Play();
    void Stop();
    // Holds the clip where it is; Play starts it over, Resume carries on.
    void Pause();
    void Resume();
    // Plays `oneShotClip` once over whatever this source plays; Stop does not end one-shots.
    void PlayOnce(const ClipRef& oneShotClip, float volumeScale = 1.0f);
    // False once the clip has played to its end (on the real clock, times pitch), was stopped,
    // or the object was hidden.
    bool IsPlaying() const;

    // A one-shot at a world point, from a temporary source that goes when it ends.
    static void PlayAt(const ClipRef& clip, const glm::vec3& position, float volume = 1.0f);

    void OnCreated() override;
    // playOnShow plays here too, so a source whose object is switched back on starts again.
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnFrameEnd() override;  // keeps the voice's volume, pitch and position in step

private:
    struct OneShot {
        std::uint64_t voice = 0;
        float volumeScale = 1.0f;
    };
    // Gain and pan from the volume, mute and the listener's position.
    struct Placement {
        float gain = 1.0f;
        float pan = 0.0f;
    };
    Placement Place() const;
    void StopOneShots();

    std::uint64_t voice = 0;
    std::vector<OneShot> oneShots;
    bool destroyWhenDone = false;  // the temporary source of PlayAt
};

}  // namespace cw
