#include "engine/core/WorldSlot.h"

#include "engine/core/World.h"

namespace cw::detail {
namespace {
// Every slot's value in one world, by the slot's number.
struct WorldSlotValues : WorldSubsystem {
    std::vector<std::unique_ptr<SlotValueBase>> values;
};
}  // namespace

std::vector<std::unique_ptr<SlotValueBase>>& CurrentSlotValues() {
    return World::Current().GetSubsystem<WorldSlotValues>().values;
}

}  // namespace cw::detail
