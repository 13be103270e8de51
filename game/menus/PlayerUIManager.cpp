#include "game/menus/PlayerUIManager.h"

namespace cw {

// Class-wide: instance. Designer fields: scope, noise, slider.
void PlayerUIManager::Register(TypeBuilder<PlayerUIManager>& t) {
    t.StaticField("instance", &PlayerUIManager::instance);
    t.Field("scope", &PlayerUIManager::scope);
    t.Field("noise", &PlayerUIManager::noise);
    t.Field("slider", &PlayerUIManager::slider);
}
CW_REGISTER_TYPE(PlayerUIManager)

}  // namespace cw
