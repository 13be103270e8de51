/*
 * Keeps at most one requested replay file per world in a subsystem: Ask stores it only while the
 * host flag is set, and Take hands it out once.
 */
#include "engine/runtime/ReplayRequest.h"

#include "engine/core/World.h"

namespace cw {
namespace {

struct RequestState : WorldSubsystem {
    bool hosted = false;
    std::optional<std::filesystem::path> file;
};

}  // namespace

void ReplayRequest::SetHosted(World& world, bool hosted) {
    RequestState& state = world.GetSubsystem<RequestState>();
    state.hosted = hosted;
    // Otherwise a later host would pick up a request made for this one.
    if (!hosted) state.file.reset();
}

bool ReplayRequest::IsHosted() {
    const World* world = World::TryCurrent();
    const RequestState* state = world ? world->FindSubsystem<RequestState>() : nullptr;
    return state && state->hosted;
}

bool ReplayRequest::Ask(const std::filesystem::path& file) {
    if (!IsHosted()) return false;
    World::Current().GetSubsystem<RequestState>().file = file;
    return true;
}

std::optional<std::filesystem::path> ReplayRequest::Take(World& world) {
    RequestState* state = world.FindSubsystem<RequestState>();
    if (!state || !state->file) return std::nullopt;
    auto file = std::move(state->file);
    // Moving from an optional leaves it engaged, so without this the next Take would return a
    // moved-from path.
    state->file.reset();
    return file;
}

}  // namespace cw
