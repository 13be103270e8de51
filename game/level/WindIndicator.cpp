#include "game/level/WindIndicator.h"

namespace cw {

// No fields: a kind of component the level controller's `selectedGun` may name.
void WindIndicator::Register(TypeBuilder<WindIndicator>&) {}
CW_REGISTER_TYPE(WindIndicator)

}  // namespace cw
