/*
 * Exposes the screen references to the designer by name and registers the class-wide `instance` as
 * run-time state, shared by the whole class, not per object.
 */
#include "game/menus/PlayerUIManager.h"

namespace cw {

// Class-wide: instance. Designer fields: scope, noise, slider.
void PlayerUIManager::Register(TypeBuilder<PlayerUIManager>& t) {
    t.StaticField("instance", &PlayerUIManager::instance, FieldMode::RunTime);
    t.Field("scope", &PlayerUIManager::scope, FieldMode::Designer);
    t.Field("noise", &PlayerUIManager::noise, FieldMode::Designer);
    t.Field("slider", &PlayerUIManager::slider, FieldMode::Designer);
}
CW_REGISTER_TYPE(PlayerUIManager)

}  // namespace cw
