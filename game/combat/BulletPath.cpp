#include "game/combat/BulletPath.h"

#include <cmath>

namespace cw {

namespace {
constexpr float kSmallDrag = 1e-4f;  // below this, the series of the exponential is exact enough
}  // namespace

float BulletLag(float t, float k) {
    const float kt = k * t;
    if (std::abs(kt) < kSmallDrag) return 0.5f * k * t * t;
    // expm1 keeps the small differences of a short flight exact.
    return t + std::expm1(-kt) / k;
}

glm::vec3 BulletPath::PositionAt(float t) const {
    const glm::vec3 g(0.0f, -gravity, 0.0f);
    if (std::abs(drag * t) < kSmallDrag) return origin + velocity * t + 0.5f * g * t * t;
    const glm::vec3 a = wind + g / drag;
    // (1 - e^(-kt)) / k = t - lag
    return origin + a * t + (velocity - a) * (t - BulletLag(t, drag));
}

glm::vec3 BulletPath::VelocityAt(float t) const {
    const glm::vec3 g(0.0f, -gravity, 0.0f);
    if (std::abs(drag * t) < kSmallDrag) return velocity + g * t;
    const glm::vec3 a = wind + g / drag;
    return a + (velocity - a) * std::exp(-drag * t);
}

std::optional<BulletArrival> ArrivalAt(float range, float speed, float crosswind, float drag, float gravity) {
    if (!(range >= 0.0f) || !(speed > 0.0f)) return std::nullopt;
    float t = range / speed;
    if (drag > kSmallDrag) {
        // Downrange: speed (1 - e^(-kt)) / k = range.
        const float share = drag * range / speed;
        if (share >= 1.0f) return std::nullopt;
        t = -std::log1p(-share) / drag;
    }
    const float lag = BulletLag(t, drag);
    BulletArrival a;
    a.time = t;
    a.drift = crosswind * lag;
    a.drop = drag > kSmallDrag ? gravity / drag * lag : 0.5f * gravity * t * t;
    return a;
}

}  // namespace cw
