// A holder of references to screen objects of the play screen (the scope, the noise overlay,
// the zoom slider), reached through `instance`; the last one created wins.
#pragma once

#include "engine/core/WorldSlot.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"

namespace cw {

class PlayerUIManager : public Component {
public:
    static void Register(TypeBuilder<PlayerUIManager>& t);

    static inline WorldSlot<Ref<PlayerUIManager>> instance;

    Ref<SceneObject> scope;
    Ref<SceneObject> noise;
    Ref<Slider> slider;

    void OnCreated() override { instance.Reset(this); }
};

}  // namespace cw
