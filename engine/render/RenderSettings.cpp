/*
 * Binds the scene-wide look to named designer fields and finds the settings in force by searching
 * the current World afresh on each call, keeping no cached pointer.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

namespace cw {

// Designer fields: ambientColor, fog (false), fogColor, fogDensity (0.01), skyTopColor,
// skyHorizonColor, skyGroundColor (colours as [r,g,b,a]).
void RenderSettings::Register(TypeBuilder<RenderSettings>& t) {
    t.Field("ambientColor", &RenderSettings::ambientColor, FieldMode::Designer);
    t.Field("fog", &RenderSettings::fog, FieldMode::Designer);
    t.Field("fogColor", &RenderSettings::fogColor, FieldMode::Designer);
    t.Field("fogDensity", &RenderSettings::fogDensity, FieldMode::Designer);
    t.Field("skyTopColor", &RenderSettings::skyTopColor, FieldMode::Designer);
    t.Field("skyHorizonColor", &RenderSettings::skyHorizonColor, FieldMode::Designer);
    t.Field("skyGroundColor", &RenderSettings::skyGroundColor, FieldMode::Designer);
}
CW_REGISTER_TYPE(RenderSettings)

RenderSettings* RenderSettings::Current() {
    // Having no World gives the same nullptr as having no live settings, so callers must handle
    // null either way.
    const World* world = World::TryCurrent();
    if (!world) return nullptr;
    // The search order decides between several live ones: if the first found is not live and the
    // next two are, the second is returned.
    for (RenderSettings* s : world->FindAll<RenderSettings>())
        if (s->IsLive()) return s;
    return nullptr;
}

}  // namespace cw
