/*
 * Checks how a camera turns viewport and pixel positions into world rays and back, how it copes
 * with unusable lens values, and which of several cameras is chosen. The fixture sets the screen
 * size and then builds a turned, off-origin camera, so a mix-up of world and camera axes shows in
 * the numbers. Rays are compared with directions worked out by hand, and points are sent out
 * through the viewport and brought back. The selection tests tag, hide and disable cameras in the
 * fixture's world and ask the static lookups again after each step. The last test needs no
 * fixture: it sets mesh and light fields through their type information, as loaded data would.
 */
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace cw {
namespace {

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    // The comparison is per component, not by distance, and a NaN component compares false, so a
    // broken result fails here instead of slipping through.
    if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Resolves nothing: references come back default-made and assets null. That is enough for field
// setters given plain text or numbers, which is all the component test passes.
class NullContext : public LoadContext {
public:
    ReferenceTarget ReadReference(const Reference&, const TypeInfo*) override { return {}; }
    std::shared_ptr<Object> LoadAsset(const std::string&, const TypeInfo*) override { return nullptr; }
};

// A 16:9 screen and a camera at (1,2,3) turned to look along the world's +X.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The aspect used by the edge rays (1600 / 900 = 16:9) and the pixel centre (800, 450)
        // both follow from this size.
        Screen::SetSize(1600, 900);
        MakeCamera();
    }
    // Also called by the lens test after it destroys the object, so it must reassign both
    // pointers; the old ones dangle by then.
    void MakeCamera() {
        object = world.CreateObject("Main Camera");
        object->GetTransform().SetPosition({1, 2, 3});
        object->GetTransform().SetEulerAngles({0, 90, 0});
        camera = object->AddComponent<Camera>();
    }

    World world;
    SceneObject* object = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, TheCentreRayIsTheForwardAxisFromTheNearPlane) {
    const glm::vec3 forward = object->GetTransform().Forward();
    ASSERT_TRUE(Near(forward, glm::vec3(1, 0, 0)));
    const Ray ray = camera->RayThroughViewport({0.5f, 0.5f, 0.0f});
    EXPECT_TRUE(Near(ray.direction, forward));
    // The camera stands at x = 1 and the default near distance is 0.3, so the ray starts at x =
    // 1.3 and not at the camera itself.
    EXPECT_TRUE(Near(ray.origin, glm::vec3(1.3f, 2, 3)));
    EXPECT_TRUE(Near(camera->RayThroughPixel({800, 450, 0}).direction, forward));
}

TEST_F(CameraTest, EdgeAndCornerRaysOpenByTheFieldOfViewAndAspect) {
    const Transform& t = object->GetTransform();
    // Half of the default 60 degree vertical field. At depth 1 the top edge is tan 30 = 0.577 up,
    // and the right edge 0.577 * 16 / 9 = 1.026 across.
    const float tanHalf = std::tan(glm::radians(30.0f));
    const float aspect = 16.0f / 9.0f;
    struct Row {
        glm::vec2 viewport;
        glm::vec3 local;  // expected direction in the camera's own axes, before normalising
    };
    const Row rows[] = {
        {{0.5f, 1.0f}, {0, tanHalf, 1}},                   // top edge: half the vertical field above
        {{0.5f, 0.0f}, {0, -tanHalf, 1}},                  // bottom edge
        {{1.0f, 0.5f}, {tanHalf * aspect, 0, 1}},          // right edge: widened by the aspect
        {{0.0f, 0.0f}, {-tanHalf * aspect, -tanHalf, 1}},  // bottom-left corner
        {{1.0f, 1.0f}, {tanHalf * aspect, tanHalf, 1}},    // top-right corner
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.viewport.x << "," << row.viewport.y);
        const Ray ray = camera->RayThroughViewport({row.viewport, 0});
        // Taking the ray back into the camera's axes lets the table ignore the camera's turn. The
        // row is normalised because ray directions are unit length.
        EXPECT_TRUE(Near(t.InverseTransformDirection(ray.direction), glm::normalize(row.local)));
    }
    // The vertical field is the designer's 60 degrees between the top and bottom rays.
    const float vertical = glm::degrees(std::acos(glm::dot(camera->RayThroughViewport({0.5f, 1, 0}).direction,
                                                           camera->RayThroughViewport({0.5f, 0, 0}).direction)));
    EXPECT_NEAR(vertical, 60.0f, 1e-3f);
    camera->fieldOfView = 20.0f;  // a scope's zoom narrows it
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(camera->RayThroughViewport({0.5f, 1, 0}).direction, t.Forward()))), 10.0f,
                1e-3f);
}

TEST_F(CameraTest, ViewportOfUndoesTheRayAndMeasuresDepthAlongForward) {
    // The third component is depth in world units. The last point lies outside the 0 to 1 range,
    // so neither direction of the conversion may clamp to the screen.
    for (const glm::vec3 viewport : {glm::vec3(0.5f, 0.5f, 10), glm::vec3(0.1f, 0.9f, 2.5f), glm::vec3(1, 0, 300),
                                     glm::vec3(-0.2f, 1.3f, 0.5f)}) {
        SCOPED_TRACE(testing::Message() << viewport.x << "," << viewport.y << "," << viewport.z);
        // This local hides the fixture's World of the same name for the rest of the loop body.
        const glm::vec3 world = camera->PointAtViewport(viewport);
        EXPECT_TRUE(Near(camera->ViewportOf(world), viewport));
        // On the ray through that point, at any distance.
        const Ray ray = camera->RayThroughViewport(viewport);
        // Only x and y are compared: seven units along a slanted ray is less than seven units of
        // depth.
        const glm::vec3 back = camera->ViewportOf(ray.GetPoint(7.0f));
        EXPECT_NEAR(back.x, viewport.x, 1e-4f);
        EXPECT_NEAR(back.y, viewport.y, 1e-4f);
    }
    // Depth is along forward, not the straight-line distance; behind the camera it is negative.
    EXPECT_NEAR(camera->ViewportOf({11, 7, 3}).z, 10.0f, 1e-4f);
    // The camera is at x = 1 looking along +X, so x = -5 has a depth of -6.
    EXPECT_LT(camera->ViewportOf({-5, 2, 3}).z, 0.0f);
}

// Spoils one lens field at a time and expects usable rays, viewport positions and projection, with
// a single warning in the log.
TEST_F(CameraTest, NonsenseLensValuesStillGiveFiniteProjectionsAndForwardRays) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        // A pointer to member, so one loop can write whichever field the row names.
        float Camera::*field;
        float value;
    };
    const Case cases[] = {
        {"fieldOfView 0", &Camera::fieldOfView, 0.0f},      {"fieldOfView 180", &Camera::fieldOfView, 180.0f},
        {"fieldOfView -30", &Camera::fieldOfView, -30.0f},  {"fieldOfView 200", &Camera::fieldOfView, 200.0f},
        {"fieldOfView NaN", &Camera::fieldOfView, kNaN},    {"nearDistance 0", &Camera::nearDistance, 0.0f},
        {"nearDistance -1", &Camera::nearDistance, -1.0f}, {"nearDistance NaN", &Camera::nearDistance, kNaN},
        {"farDistance 0.1", &Camera::farDistance, 0.1f},  {"farDistance inf", &Camera::farDistance, kInf},
    };
    const auto finite = [](const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new camera per case brings back the default lens, so only the row's field is bad, and
        // a warning already given for the last camera cannot hide this one's.
        world.DestroyImmediate(object);
        MakeCamera();
        camera->*c.field = c.value;
        const Transform& t = object->GetTransform();
        // Empties the log, so the count at the end covers this case alone.
        Log::TakeLines();

        const Ray centre = camera->RayThroughViewport({0.5f, 0.5f, 0});
        EXPECT_TRUE(Near(centre.direction, t.Forward()));
        EXPECT_GT(glm::dot(centre.origin - t.GetPosition(), t.Forward()), 0.0f) << "starts in front of the camera";
        // The top edge opens upwards by less than a right angle.
        const glm::vec3 top = t.InverseTransformDirection(camera->RayThroughViewport({0.5f, 1, 0}).direction);
        EXPECT_TRUE(finite(top));
        EXPECT_GT(top.y, 0.0f);
        EXPECT_GT(top.z, 0.0f);

        const glm::vec3 ahead = camera->ViewportOf(t.GetPosition() + 10.0f * t.Forward() + 0.5f * t.Up());
        EXPECT_TRUE(finite(ahead));
        // Only the side of the centre is checked, since the height on screen depends on the field
        // of view put in place of the bad one.
        EXPECT_GT(ahead.y, 0.5f) << "above the centre on screen";

        // Depth planes read back from the projection: both finite, the near one in front.
        const glm::mat4 p = camera->GetProjectionMatrix();
        for (int col = 0; col < 4; ++col) EXPECT_TRUE(finite(glm::vec3(p[col])) && std::isfinite(p[col][3]));
        // Depth d lands at p[2][2] + p[3][2] / d in clip space; solving for -1 gives the near
        // plane and for +1 the far one. With planes at 1 and 3 the entries are 2 and -3, giving 3
        // / 3 = 1 and 3 / 1 = 3.
        const float nearPlane = -p[3][2] / (p[2][2] + 1.0f);
        const float farPlane = -p[3][2] / (p[2][2] - 1.0f);
        EXPECT_GT(nearPlane, 0.0f);
        EXPECT_GT(farPlane, nearPlane);

        const std::vector<std::string> lines = Log::TakeLines();
        // Four camera calls have run since the log was emptied. No warning at all fails too.
        EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& l) { return l.find("'Main Camera'") != std::string::npos; }),
                  1)
            << "one warning for the camera, not one per use";
    }
}

TEST_F(CameraTest, MainPrefersTheActiveTaggedCameraElseTheFirstActiveOne) {
    SceneObject* scope = world.CreateObject("Scope Camera");
    auto* scopeCamera = scope->AddComponent<Camera>();
    EXPECT_EQ(Camera::Primary(), camera);  // nothing tagged: the first
    // The tag outranks creation order: this camera was made second.
    scope->SetTag("PlayerView");
    EXPECT_EQ(Camera::Primary(), scopeCamera);
    scopeCamera->SetEnabled(false);
    EXPECT_EQ(Camera::Primary(), camera);
    scopeCamera->SetEnabled(true);
    // Hiding the object must count the same as disabling the component, though the tag stays on in
    // both cases.
    scope->SetShown(false);
    EXPECT_EQ(Camera::Primary(), camera);
    object->SetShown(false);
    // Both cameras are now hidden, so there is no fallback and callers must expect null.
    EXPECT_EQ(Camera::Primary(), nullptr);
}

TEST_F(CameraTest, TheViewedCameraIsTheActiveOneOfHighestPriorityElseMain) {
    object->SetTag("PlayerView");
    SceneObject* low = world.CreateObject("Low");
    auto* lowCamera = low->AddComponent<Camera>();
    SceneObject* high = world.CreateObject("High");
    auto* highCamera = high->AddComponent<Camera>();
    EXPECT_EQ(Camera::Viewing(), camera) << "no priorities: the main camera";
    lowCamera->viewPriority = 1;
    highCamera->viewPriority = 2;
    EXPECT_EQ(Camera::Viewing(), highCamera);
    // The two lookups are separate: view priority changes what is shown, not which camera Primary
    // returns.
    EXPECT_EQ(Camera::Primary(), camera) << "the game's rays keep the main camera";
    high->SetShown(false);
    EXPECT_EQ(Camera::Viewing(), lowCamera);
    lowCamera->SetEnabled(false);
    // The high camera still holds priority 2 but is hidden, so with the low one disabled the
    // choice falls back to the tagged camera.
    EXPECT_EQ(Camera::Viewing(), camera);
}

TEST(RenderComponents, MeshesAndLightsAreWrittenByNameAndChangeAtRunTime) {
    World world;
    SceneObject* target = world.CreateObject("Target");
    auto* mesh = target->AddComponent<MeshRenderer>();
    auto* light = target->AddComponent<Light>();
    NullContext ctx;
    const FieldInfo* meshField = mesh->GetType().FindField("mesh");
    // An enum field reads out as its name, not its number.
    EXPECT_EQ(meshField->get(*mesh), "Cube");
    meshField->set(*mesh, "Capsule", ctx);
    EXPECT_EQ(mesh->mesh, MeshShape::Capsule);
    // A number is accepted as well and taken as the enum's value; 5 is Quad.
    meshField->set(*mesh, 5, ctx);
    EXPECT_EQ(mesh->mesh, MeshShape::Quad);
    try {
        meshField->set(*mesh, "Teapot", ctx);
        FAIL() << "an unknown mesh was accepted";
    } catch (const FieldError& e) {
        // Cylinder was never passed in, so finding it shows that the message lists the valid
        // names.
        EXPECT_NE(std::string(e.what()).find("Cylinder"), std::string::npos) << e.what();
    }
    light->GetType().FindField("type")->set(*light, "Point", ctx);
    EXPECT_EQ(light->type, LightType::Point);

    mesh->SetColor({1, 0, 0, 1});
    EXPECT_EQ(mesh->GetColor(), glm::vec4(1, 0, 0, 1));
    // Handlers are looked up by name and argument kind together, and the argument then travels in
    // the member matching that kind, here the text one.
    const HandlerInfo* setTexture = mesh->GetType().FindHandler("SetTexture", ArgKind::Text);
    ASSERT_NE(setTexture, nullptr);
    HandlerArg arg;
    arg.kind = ArgKind::Text;
    arg.s = "camo";
    setTexture->call(*mesh, arg);
    EXPECT_EQ(mesh->GetTexture(), "camo");
}

}  // namespace
}  // namespace cw
