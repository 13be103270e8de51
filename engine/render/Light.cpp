#include "engine/render/Light.h"

namespace cw {

// Designer fields: type (Directional), color ([1,1,1,1]), intensity (1), range (10 m, point lights).
void Light::Register(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
}
CW_REGISTER_TYPE(Light)

}  // namespace cw
