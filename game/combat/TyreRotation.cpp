/*
 * Turns its object each frame by `speed * side` in its own space: speed 2 with side (1, 0, 0) adds
 * 2 about local x.
 */
#include "game/combat/TyreRotation.h"

#include "engine/core/Transform.h"

namespace cw {

// Designer fields: speed (0), side ([1, 0, 0]).
void TyreRotation::Register(TypeBuilder<TyreRotation>& t) {
    t.Field("speed", &TyreRotation::speed, FieldMode::Designer);
    t.Field("side", &TyreRotation::side, FieldMode::Designer);
}
CW_REGISTER_TYPE(TyreRotation)

void TyreRotation::OnFrame() { GetTransform().Rotate(speed * side, Space::Self); }

}  // namespace cw
