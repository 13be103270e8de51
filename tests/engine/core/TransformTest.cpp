// Poses in a hierarchy: world and local position and rotation, reparenting with and without
// keeping the world pose, Euler angles, LookAt, moves in self and world space, conversions.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cw::coretest {
namespace {

// Checks the pose arithmetic of Transform against values worked out by hand or by multiplying the
// local values out again. The fixture gives each test a fresh world with a turned, doubled parent,
// its child and an unrelated root object, so a mistake in rotation order, scale or handedness
// changes the numbers. Forward is +Z, right is +X and up is +Y. Results go through two helpers
// that share this tolerance, one comparing by component and one taking rotations as equal up to
// sign. The last test alternates reads and moves to exercise the kept world matrix.
constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// q and -q are the same rotation.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected, const char* what = "") {
    // The dot of two unit quaternions is the cosine of half the angle between the rotations, so 1
    // or -1 means the same one. Near 1 the cosine is flat: with 1e-4 allowed, rotations up to
    // about 1.6 degrees apart still pass.
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected))), 1.0f, kEps) << what;
}

// Positive angles turn +Z towards +X: Yaw(90) takes (0,0,1) to (1,0,0) and (1,0,0) to (0,0,-1).
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
// Positive angles look down: Pitch(90) takes (0,0,1) to (0,-1,0).
glm::quat Pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

class Transforms : public ::testing::Test {
protected:
    void SetUp() override {
        // A parent at (1,2,3), turned 90 degrees to the right (its forward is +X), twice as big.
        parent = &world.CreateObject("Parent")->GetTransform();
        parent->SetLocalPosition({1, 2, 3});
        parent->SetLocalRotation(Yaw(90));
        parent->SetLocalScale({2, 2, 2});
        child = &world.CreateObject("Child", &parent->GetSceneObject())->GetTransform();
        loose = &world.CreateObject("Loose")->GetTransform();
    }
    World world;
    Transform* parent = nullptr;
    Transform* child = nullptr;
    Transform* loose = nullptr;
};

TEST_F(Transforms, AChildsWorldPoseComposesItsParents) {
    ExpectNear(parent->Forward(), {1, 0, 0}, "parent forward");
    child->SetLocalPosition({1, 0, 0});  // one unit to the parent's right, scaled by two
    child->SetLocalRotation(Pitch(30));
    // Scale, then turn, then move: (1,0,0) doubles to (2,0,0), yaw 90 makes it (0,0,-2), and
    // adding (1,2,3) gives (1,2,1).
    ExpectNear(child->GetPosition(), {1, 2, 1});
    ExpectSameRotation(child->GetRotation(), Yaw(90) * Pitch(30));
    ExpectNear(child->GetLossyScale(), {2, 2, 2});

    // World values have to be turned back into local ones through the parent: a world yaw of -45
    // under a parent at 90 is -45 - 90 = -135 locally.
    child->SetPosition({5, 5, 5});
    child->SetRotation(Yaw(-45));
    ExpectNear(child->GetPosition(), {5, 5, 5});
    ExpectSameRotation(child->GetRotation(), Yaw(-45));
    ExpectNear(child->GetLocalPosition(), parent->ToLocal({5, 5, 5}));
    ExpectSameRotation(child->GetLocalRotation(), Yaw(-135));
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalValuesAsAsked) {
    loose->SetLocalPosition({4, 0, 0});
    loose->SetLocalRotation(Pitch(20));

    loose->Reparent(parent, true);
    ExpectNear(loose->GetPosition(), {4, 0, 0}, "kept world position");
    ExpectSameRotation(loose->GetRotation(), Pitch(20), "kept world rotation");
    ExpectNear(loose->GetLossyScale(), {1, 1, 1}, "kept world scale");
    // The parent is twice as big, so keeping a world scale of 1 needs a local scale of 1 / 2.
    ExpectNear(loose->GetLocalScale(), {0.5f, 0.5f, 0.5f});

    loose->Reparent(nullptr, true);
    ExpectNear(loose->GetLocalPosition(), {4, 0, 0}, "back at the root");
    ExpectSameRotation(loose->GetLocalRotation(), Pitch(20));
    EXPECT_EQ(loose->GetSceneObject().GetScene(), parent->GetSceneObject().GetScene());

    // With false the local values stay and the world pose jumps: (4,0,0) goes through the parent
    // to (0,0,-8) + (1,2,3) = (1,2,-5).
    loose->Reparent(parent, false);
    ExpectNear(loose->GetLocalPosition(), {4, 0, 0}, "kept local position");
    ExpectNear(loose->GetPosition(), parent->ToWorld({4, 0, 0}));
    ExpectSameRotation(loose->GetRotation(), Yaw(90) * Pitch(20));
    EXPECT_EQ(parent->GetChildCount(), 2);
    EXPECT_EQ(parent->GetChild(1), loose);
    EXPECT_EQ(parent->Find("Loose"), loose);
}

TEST_F(Transforms, AnObjectCannotBecomeAChildOfItsOwnDescendant) {
    // Accepting this would close a loop in which a walk up the parents never ends. The call is
    // refused and leaves both links as they were.
    parent->Reparent(child);
    EXPECT_EQ(parent->GetParent(), nullptr);
    EXPECT_EQ(child->GetParent(), parent);
}

TEST_F(Transforms, EulerAnglesRoundTrip) {
    // These pitches lie less than 90 degrees from level, where a rotation has just one set of
    // angles. Answers come back from 0 up to 360, so a pitch of -30 is written as 330.
    const std::vector<glm::vec3> angles{
        {0, 0, 0}, {10, 20, 30}, {45, 0, 0}, {0, 270, 0}, {330, 135, 10}, {80, 350, 200}, {0, 0, 90}};
    for (const glm::vec3& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        loose->SetLocalEulerAngles(a);
        ExpectNear(loose->GetLocalEulerAngles(), a);
        ExpectSameRotation(Transform::EulerToQuat(Transform::QuatToEuler(loose->GetLocalRotation())),
                           loose->GetLocalRotation());
    }
    // Z, then X, then Y: yaw last, about the world's up.
    ExpectSameRotation(Transform::EulerToQuat({30, 60, 0}), Yaw(60) * Pitch(30));
    // Straight up or down, and past it: the angles differ, the rotation does not.
    for (const glm::vec3& a : {glm::vec3(90, 30, 40), glm::vec3(-90, 10, 0), glm::vec3(120, 0, 0)})
        ExpectSameRotation(Transform::EulerToQuat(Transform::QuatToEuler(Transform::EulerToQuat(a))),
                           Transform::EulerToQuat(a));
    // World Euler angles under a parent.
    child->SetEulerAngles({0, 30, 0});
    ExpectNear(child->GetEulerAngles(), {0, 30, 0});
    // Yaws about the same axis subtract: 30 - 90 = -60, reported as 300.
    ExpectNear(child->GetLocalEulerAngles(), {0, 300, 0});
}

TEST_F(Transforms, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
    loose->SetPosition({1, 0, 1});
    loose->LookAt({4, 0, 5});
    // The offset (3,0,4) has length 5, which gives (0.6, 0, 0.8). Yaw is measured from +Z, so it
    // is atan2(3, 4), about 36.87 degrees.
    ExpectNear(loose->Forward(), {0.6f, 0, 0.8f});
    ExpectNear(loose->Up(), {0, 1, 0});
    EXPECT_NEAR(loose->GetEulerAngles().y, glm::degrees(std::atan2(3.0f, 4.0f)), 1e-3f);

    loose->LookAt(glm::vec3(1, 0, 1) + glm::vec3(0, 1, 1));  // 45 degrees up: a negative pitch
    ExpectNear(loose->Forward(), glm::normalize(glm::vec3(0, 1, 1)));
    EXPECT_NEAR(loose->GetEulerAngles().x, 315.0f, 1e-2f);
    EXPECT_GT(loose->Up().y, 0.0f);

    loose->LookAt({1, 10, 1});  // straight up: forward still reaches the target
    ExpectNear(loose->Forward(), {0, 1, 0});

    child->SetLocalPosition({0, 0, 1});
    // The child stands at (3,2,3), its local (0,0,1) doubled along the parent's forward, so the
    // target lies straight along -X.
    child->LookAt({0, 2, 3});  // in world space, whatever the parent's turn
    ExpectNear(child->Forward(), glm::normalize(glm::vec3(0, 2, 3) - child->GetPosition()));
}

TEST_F(Transforms, TranslateAndRotateInSelfOrWorldSpace) {
    loose->SetLocalRotation(Yaw(90));
    loose->Translate({0, 0, 1}, Space::Self);
    ExpectNear(loose->GetPosition(), {1, 0, 0}, "self: along its own forward");
    loose->Translate({0, 0, 1}, Space::World);
    ExpectNear(loose->GetPosition(), {1, 0, 1}, "world: along the world's forward");

    child->SetLocalPosition({0, 0, 0});
    child->Translate({0, 0, 1}, Space::World);  // the parent's scale does not stretch a world move
    // The parent stands at (1,2,3); the move is one world unit, which is only half a unit in the
    // parent's scale.
    ExpectNear(child->GetPosition(), {1, 2, 4});

    loose->Rotate({90, 0, 0}, Space::Self);  // pitch about its own right: looks down
    // The new pitch acts before the existing yaw: forward goes to -Y, which the yaw leaves alone,
    // and up goes to +Z and then, by the yaw, to +X.
    ExpectNear(loose->Forward(), {0, -1, 0});
    ExpectNear(loose->Up(), {1, 0, 0});
    loose->SetLocalRotation(Yaw(90));
    loose->Rotate({90, 0, 0}, Space::World);  // pitch about the world's X: forward stays on X
    // Here the pitch acts after the yaw: forward is already +X, the axis of the turn, while up
    // goes from +Y to +Z.
    ExpectNear(loose->Forward(), {1, 0, 0});
    ExpectNear(loose->Up(), {0, 0, 1});

    loose->SetPosition({2, 0, 0});
    loose->SetLocalRotation(glm::quat(1, 0, 0, 0));
    loose->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(loose->GetPosition(), {0, 0, -2});
    ExpectNear(loose->Forward(), {1, 0, 0});
}

TEST_F(Transforms, PointsAndDirectionsConvertBothWays) {
    ExpectNear(parent->ToWorld({1, 0, 0}), {1, 2, 1});
    ExpectNear(parent->ToWorld({0, 1, 0}), {1, 4, 3});
    ExpectNear(parent->ToLocal({1, 2, 1}), {1, 0, 0});
    child->SetLocalPosition({0, 1, 0});
    child->SetLocalRotation(Yaw(90));
    for (const glm::vec3& p : {glm::vec3(0), glm::vec3(1, -2, 3), glm::vec3(-7, 0.5f, 2)})
        ExpectNear(child->ToLocal(child->ToWorld(p)), p);
    ExpectNear(child->ToWorld({0, 0, 0}), child->GetPosition());

    // Directions turn but neither move nor scale.
    ExpectNear(parent->ToWorldDirection({1, 0, 0}), {0, 0, -1});
    // The child's yaw adds to the parent's, 90 + 90 = 180, which reverses forward.
    ExpectNear(child->ToWorldDirection({0, 0, 1}), {0, 0, -1});
    ExpectNear(child->InverseTransformDirection({0, 0, -1}), {0, 0, 1});
    const glm::mat4 m = child->GetLocalToWorldMatrix() * child->GetWorldToLocalMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], c == r ? 1.0f : 0.0f, kEps);
}

// The world matrix is kept between reads: every kind of move of the object or of a parent, made
// after a read, shows in the next one.
TEST_F(Transforms, AWorldMatrixReadEarlierFollowsEveryLaterMove) {
    Transform* grand = &world.CreateObject("Grand")->GetTransform();
    parent->Reparent(grand);
    child->SetLocalPosition({1, 0, 2});
    // The pose from the local values alone, multiplied out.
    auto composed = [](const Transform& t) {
        glm::mat4 m(1.0f);
        // Walks from the object to the root, putting each ancestor's translate * rotate * scale on
        // the left, so the root's is applied last. Only local values and parent links are used,
        // which keeps the answer independent of the kept world matrix.
        for (const Transform* at = &t; at; at = at->GetParent())
            m = glm::translate(glm::mat4(1.0f), at->GetLocalPosition()) * glm::mat4_cast(at->GetLocalRotation()) *
                glm::scale(glm::mat4(1.0f), at->GetLocalScale()) * m;
        return m;
    };
    struct Move {
        const char* name;
        std::function<void()> apply;
    };
    // The moves run in this order and build on each other: the later rows need the child under
    // loose, then back under grand.
    const Move moves[] = {
        {"grandparent moved", [&] { grand->SetLocalPosition({0, 4, 0}); }},
        {"parent turned", [&] { parent->SetLocalRotation(Pitch(20)); }},
        {"parent scaled", [&] { parent->SetLocalScale({1, 3, 1}); }},
        {"parent turned by Euler angles", [&] { parent->SetLocalEulerAngles({0, 45, 10}); }},
        {"parent placed in the world", [&] { parent->SetPosition({-2, 0, 7}); }},
        {"parent rotated in the world", [&] { parent->SetRotation(Yaw(-30)); }},
        {"child rotated", [&] { child->Rotate({0, 15, 0}); }},
        {"grandparent translated", [&] { grand->Translate({1, 1, 1}); }},
        {"parent looks at a point", [&] { parent->LookAt({10, 0, 0}); }},
        {"child given a new parent, local values kept", [&] { child->Reparent(loose, false); }},
        {"the new parent moved", [&] { loose->SetLocalPosition({3, 0, 0}); }},
        {"child back under the old one, world pose kept", [&] { child->Reparent(grand, true); }},
        {"grandparent turned round a point", [&] { grand->RotateAround({0, 0, 0}, {0, 1, 0}, 90); }},
    };
    // Reading matrix and rotation before each move gives them a stored result that can go stale;
    // without these reads a missed update might not show.
    for (const Move& move : moves) {
        (void)child->GetLocalToWorldMatrix();
        (void)child->GetRotation();
        move.apply();
        const glm::mat4 actual = child->GetLocalToWorldMatrix();
        const glm::mat4 expected = composed(*child);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], kEps) << move.name;
        ExpectNear(child->GetPosition(), glm::vec3(expected[3]), move.name);
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        // Rotations are multiplied on their own, because the matrix above mixes scale into its
        // axes.
        for (const Transform* at = child; at; at = at->GetParent()) rotation = at->GetLocalRotation() * rotation;
        ExpectSameRotation(child->GetRotation(), rotation, move.name);
    }
}

}  // namespace
}  // namespace cw::coretest
