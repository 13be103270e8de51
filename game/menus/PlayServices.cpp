#include "game/menus/PlayServices.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"

namespace cw {

// Class-wide: instance.
void PlayServices::Register(TypeBuilder<PlayServices>& t) { t.StaticField("instance", &PlayServices::instance, FieldMode::RunTime); }
CW_REGISTER_TYPE(PlayServices)

void PlayServices::OnCreated() {
    if (instance) {
        Destroy(&GetSceneObject());
        return;
    }
    // Only a root is kept across loads: the designer puts the holder on a root object.
    if (GetSceneObject().GetParent()) Log::Warning("PlayServices: " + GetSceneObject().GetPath() + " is not a root object; it is not kept across scene loads");
    else World::Current().KeepAcrossLoads(GetSceneObject());
    instance.Reset(this);
}

}  // namespace cw
