#include "game/level/SensitivityControl.h"

namespace cw {

// No fields: a kind of component the level controller's `sensitivity` may name.
void SensitivityControl::Register(TypeBuilder<SensitivityControl>&) {}
CW_REGISTER_TYPE(SensitivityControl)

}  // namespace cw
