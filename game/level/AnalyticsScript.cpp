/*
 * Publishes the newest forwarder through the shared reference, then hands its object to the world
 * to be kept across scene loads. Events go straight to the service with nothing queued or altered,
 * so sending needs no state beyond that reference.
 */
#include "game/level/AnalyticsScript.h"

#include "engine/core/Registry.h"

#include "engine/core/World.h"
#include "engine/services/AnalyticsService.h"

namespace cw {

// Designer fields: none. Class-wide run-time state: instance.
void AnalyticsScript::Register(TypeBuilder<AnalyticsScript>& t) {
    t.StaticField("instance", &AnalyticsScript::instance, FieldMode::RunTime);
}
CW_REGISTER_TYPE(AnalyticsScript)

void AnalyticsScript::OnCreated() { instance = this; }

void AnalyticsScript::OnFirstFrame() { World::Current().KeepAcrossLoads(GetSceneObject()); }

void AnalyticsScript::AddAnalyticsEvent(const std::string& EventName, const std::map<std::string, std::string>& dictionary) {
    AnalyticsService::CustomEvent(EventName, dictionary);
}

}  // namespace cw
