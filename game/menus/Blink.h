// Makes an image blink to draw the eye (the tutorial's markers): after a delay it switches the
// image on and off every `interval` seconds of real time, starting from `defaultState`, with an
// optional sound each time it comes on.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"

namespace cw {

class Blink : public Component {
public:
    static void Register(TypeBuilder<Blink>& t);

    Ref<Image> image;
    float interval = 1.0f;
    bool defaultState = true;
    float startDelay = 0.0f;
    ClipRef sound;
    Ref<AudioSource> source;  // plays `sound`; none is silent

    void OnEnabled() override;
    void OnDisabled() override;

private:
    Coroutine Run();
    void SetLit(bool lit);
};

}  // namespace cw
