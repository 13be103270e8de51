/*
 * Measures a bullet's path as a chain of straight legs between timed points. DistanceAt turns a
 * time into metres along the path, and PointAlong and DirectionAlong turn metres into a place and
 * a heading, so a replay can chain them. Each query walks the legs from the start and stores
 * nothing, so the points may be changed between calls.
 */
#include "game/combat/BulletFlight.h"

#include <algorithm>

namespace cw {

namespace {
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

float LegLength(const BulletFlight::Point& a, const BulletFlight::Point& b) { return glm::length(b.position - a.position); }
}  // namespace

BulletFlight BulletFlight::Straight(const glm::vec3& from, const glm::vec3& to, float speed) {
    const float length = glm::length(to - from);
    // 425 m at 850 m/s takes 0.5 s; a speed of zero or less gives both points time 0 instead of
    // dividing by it.
    const float time = speed > 0.0f ? length / speed : 0.0f;
    BulletFlight flight;
    flight.points = {Point{0.0f, from}, Point{time, to}};
    return flight;
}

float BulletFlight::GetDuration() const { return IsEmpty() ? 0.0f : points.back().time - points.front().time; }

float BulletFlight::GetLength() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) length += LegLength(points[i - 1], points[i]);
    return length;
}

float BulletFlight::DistanceAt(float time) const {
    if (IsEmpty()) return 0.0f;
    float along = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point& a = points[i - 1];
        const Point& b = points[i];
        const float leg = LegLength(a, b);
        if (time < b.time) {
            const float span = b.time - a.time;
            // Speed is taken as constant within a leg: a quarter of its time covers a quarter of
            // its length. The clamp holds times before the first point at distance 0.
            const float u = span > 0.0f ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
            return along + leg * u;
        }
        along += leg;
    }
    return along;
}

glm::vec3 BulletFlight::PointAlong(float distance) const {
    if (points.empty()) return glm::vec3(0.0f);
    float along = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float leg = LegLength(points[i - 1], points[i]);
        if (distance <= along + leg) {
            const float u = leg > 0.0f ? std::clamp((distance - along) / leg, 0.0f, 1.0f) : 0.0f;
            return glm::mix(points[i - 1].position, points[i].position, u);
        }
        along += leg;
    }
    return points.back().position;
}

glm::vec3 BulletFlight::DirectionAlong(float distance) const {
    float along = 0.0f;
    glm::vec3 way = kForward;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 step = points[i].position - points[i - 1].position;
        const float leg = glm::length(step);
        // A leg without length has no direction and would divide by zero; the last usable heading
        // stands, or +z if there has been none.
        if (leg <= 0.0f) continue;
        way = step / leg;
        // Strictly less, so a corner belongs to the leg after it: with legs of 10 m and 5 m,
        // distance 10 gives the second leg's heading.
        if (distance < along + leg) return way;
        along += leg;
    }
    return way;
}

}  // namespace cw
