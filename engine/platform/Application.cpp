/*
 * Forwards pause requests and queries to the current World, which holds both the paused flag and
 * the focus-loss rule, so neither setting is kept here.
 */
#include "engine/platform/Application.h"

#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/core/WorldSubsystem.h"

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
    // With no world this is false, so a SetPaused(true) that was only logged leaves no trace.
    return world && world->IsApplicationPaused();
}

namespace {
struct FocusRule : WorldSubsystem {
    bool pauseOnFocusLoss = true;
};
}  // namespace

void Application::SetPauseOnFocusLoss(bool pause) { World::Current().GetSubsystem<FocusRule>().pauseOnFocusLoss = pause; }
bool Application::PausesOnFocusLoss() {
    const World* world = World::TryCurrent();
    // With no world the answer is true, matching FocusRule's initial value; the check also keeps
    // World::Current() from being called without one.
    return !world || World::Current().GetSubsystem<FocusRule>().pauseOnFocusLoss;
}

}  // namespace cw
