// The path of one fired bullet: where it is at each moment of its flight, from the muzzle to the
// point it struck. The shot writes it (a straight line along the aim for the instant shot, the
// sampled curve of a flying bullet that drops and drifts); the kill cam replays it. Plain data,
// no behaviour of its own.
#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace cw {

struct BulletFlight {
    struct Point {
        float time = 0.0f;  // seconds since the shot left the muzzle
        glm::vec3 position{0.0f};
    };
    // In time order, the first where the bullet set off, the last where it struck. A flight of
    // fewer than two points is empty: there is nothing to follow.
    std::vector<Point> points;

    // The straight flight from `from` to `to` at `speed` metres a second (a rifle bullet's 850
    // unless told otherwise).
    static BulletFlight Straight(const glm::vec3& from, const glm::vec3& to, float speed = 850.0f);

    bool IsEmpty() const { return points.size() < 2; }
    float GetDuration() const;
    // The length along the path, and the distance travelled by `time` (0 before, all after).
    float GetLength() const;
    float DistanceAt(float time) const;
    // The point `distance` metres along the path (clamped to its ends), and the way the path
    // runs there (the first leg's before the start, the last leg's past the end).
    glm::vec3 PointAlong(float distance) const;
    glm::vec3 DirectionAlong(float distance) const;
};

}  // namespace cw
