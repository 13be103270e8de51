#include "engine/render/Light.h"

namespace cw {

// Designer fields: type (Directional), color ([1,1,1,1]), intensity (1), range (10 m, point lights).
void Light::Register(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type, FieldMode::Designer);
    t.Field("color", &Light::color, FieldMode::Designer);
    t.Field("intensity", &Light::intensity, FieldMode::Designer);
    t.Field("range", &Light::range, FieldMode::Designer);
}
CW_REGISTER_TYPE(Light)

}  // namespace cw
