#include "game/level/RunWitness.h"

#include "engine/core/World.h"

namespace cw {
namespace {

// Each world keeps its own witness, so worlds side by side keep their own accounts.
struct WitnessSlot : WorldSubsystem {
    Ref<Component> owner;
    RunWitness* witness = nullptr;
};

}  // namespace

RunWitness* RunWitness::Current() {
    World* world = World::TryCurrent();
    const WitnessSlot* slot = world ? world->FindSubsystem<WitnessSlot>() : nullptr;
    return slot && slot->owner ? slot->witness : nullptr;
}

void RunWitness::BecomeCurrent(Component& self) {
    World* world = World::TryCurrent();
    if (!world) return;
    WitnessSlot& slot = world->GetSubsystem<WitnessSlot>();
    slot.owner = &self;
    slot.witness = this;
}

}  // namespace cw
