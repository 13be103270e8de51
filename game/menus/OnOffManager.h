// Buttons that show or hide another scene object, with the menu's click.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace cw {

class OnOffManager : public Component {
public:
    static void Register(TypeBuilder<OnOffManager>& t);

    Ref<AudioSource> buttonAudioSource;

    void SetFasle(SceneObject* g);
    void SetShown(SceneObject* g);
};

}  // namespace cw
