// The bullet flight the kill cam replays: lengths, distances by time and points along a path of
// unevenly timed legs, clamped at both ends.
#include "game/combat/BulletFlight.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) { EXPECT_LT(glm::length(a - b), 1e-4f) << a.x << "," << a.y << "," << a.z; }

TEST(BulletFlight, AStraightFlightRunsFromTheMuzzleToTheHitAtItsSpeed) {
    const BulletFlight f = BulletFlight::Straight({0, 1, 0}, {0, 1, 100}, 500.0f);
    EXPECT_FALSE(f.IsEmpty());
    EXPECT_FLOAT_EQ(f.GetLength(), 100.0f);
    EXPECT_FLOAT_EQ(f.GetDuration(), 0.2f);
    EXPECT_FLOAT_EQ(f.DistanceAt(0.1f), 50.0f);
    ExpectNear(f.PointAlong(25.0f), {0, 1, 25});
    ExpectNear(f.DirectionAlong(25.0f), {0, 0, 1});
    EXPECT_TRUE(BulletFlight{}.IsEmpty());
    EXPECT_FLOAT_EQ(BulletFlight{}.GetLength(), 0.0f);
}

// Two legs: 10 m east in the first second, then 30 m north in the next half second.
TEST(BulletFlight, ALegOfTheFlightKeepsItsOwnPace) {
    BulletFlight f;
    f.points = {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}, {1.5f, {10, 0, 30}}};
    EXPECT_FLOAT_EQ(f.GetLength(), 40.0f);
    EXPECT_FLOAT_EQ(f.GetDuration(), 1.5f);
    const struct {
        float time;
        float distance;
    } byTime[] = {{-1.0f, 0.0f}, {0.5f, 5.0f}, {1.0f, 10.0f}, {1.25f, 25.0f}, {9.0f, 40.0f}};
    for (const auto& row : byTime) EXPECT_FLOAT_EQ(f.DistanceAt(row.time), row.distance) << "at " << row.time << " s";
    const struct {
        float distance;
        glm::vec3 point;
        glm::vec3 direction;
    } along[] = {{-5.0f, {0, 0, 0}, {1, 0, 0}},
                 {5.0f, {5, 0, 0}, {1, 0, 0}},
                 {25.0f, {10, 0, 15}, {0, 0, 1}},
                 {99.0f, {10, 0, 30}, {0, 0, 1}}};
    for (const auto& row : along) {
        SCOPED_TRACE(row.distance);
        ExpectNear(f.PointAlong(row.distance), row.point);
        ExpectNear(f.DirectionAlong(row.distance), row.direction);
    }
}

}  // namespace
}  // namespace cw
