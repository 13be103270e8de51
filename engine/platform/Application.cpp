/*
 * Keeps no pause flag of its own: both calls go to the current World, so with none running a
 * request is dropped and the query answers false.
 */
#include "engine/platform/Application.h"

#include "engine/core/World.h"
#include "engine/core/Log.h"

namespace cw {

void Application::SetPaused(bool paused) {
    World* world = World::TryCurrent();
    if (!world) {
        Log::Warning(std::string("Application::SetPaused(") + (paused ? "true" : "false") + ") with no running world");
        return;
    }
    world->SetApplicationPaused(paused);
}

bool Application::IsPaused() {
    const World* world = World::TryCurrent();
    return world && world->IsApplicationPaused();
}

}  // namespace cw
