// The path of a rifle bullet in flight: it leaves at its muzzle velocity, falls under gravity and
// is dragged towards the moving air, so a wind carries it along. The drag is proportional to the
// bullet's speed through the air, which gives the path in closed form:
//   v(t) = a + (v0 - a) e^(-kt),  p(t) = p0 + a t + (v0 - a)(1 - e^(-kt)) / k,  a = wind + g / k.
// Drop and drift grow with the bullet's lag behind a flight without drag, t - (1 - e^(-kt)) / k:
// the drift is the wind times the lag, the drop gravity over k times the lag.
#pragma once

#include <glm/glm.hpp>

#include <optional>

namespace cw {

inline constexpr float kBulletGravity = 9.81f;  // m/s², straight down
inline constexpr float kBulletDrag = 1.0f;      // 1/s: the share of its speed through the air lost per second, at first
inline constexpr float kKilometresPerHour = 1.0f / 3.6f;  // in m/s

struct BulletPath {
    glm::vec3 origin{0.0f};
    glm::vec3 velocity{0.0f, 0.0f, 800.0f};  // at the muzzle, m/s
    glm::vec3 wind{0.0f};                    // the air's velocity, m/s
    float drag = kBulletDrag;
    float gravity = kBulletGravity;

    glm::vec3 PositionAt(float t) const;
    glm::vec3 VelocityAt(float t) const;
};

// The bullet's lag after `t` seconds of flight with drag `k`: t - (1 - e^(-kt)) / k (t²k/2 for a
// small kt).
float BulletLag(float t, float k);

// Where a bullet fired level at `speed` stands when it has come `range` metres downrange: its
// time of flight, its drop below the line it was fired along, and its drift along a crosswind of
// `crosswind` m/s (positive with the wind). None when it never gets that far.
struct BulletArrival {
    float time = 0.0f;
    float drop = 0.0f;
    float drift = 0.0f;
};
std::optional<BulletArrival> ArrivalAt(float range, float speed, float crosswind, float drag = kBulletDrag,
                                       float gravity = kBulletGravity);

}  // namespace cw
