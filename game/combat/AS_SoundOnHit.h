// The short-lived sound of one bullet hit, placed where it struck: one of the zone's clips at random,
// slowed with the game's time scale but never below half speed.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

#include <vector>

namespace cw {

class AS_SoundOnHit : public Component {
public:
    static void Register(TypeBuilder<AS_SoundOnHit>& t);

    Ref<AudioSource> audiosource;  // run time: the source on this object
    std::vector<ClipRef> Sounds;   // given by the zone that creates it

    // Adds the audio source it needs when its object has none.
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void FollowTimeScale();
};

}  // namespace cw
