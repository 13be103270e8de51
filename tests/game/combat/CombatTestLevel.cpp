/*
 * Registers the combat tests' recording level controller as a component type.
 */
#include "tests/game/combat/CombatTestLevel.h"

namespace cw::test {
CW_REGISTER_TYPE(RecordingController)
}  // namespace cw::test
