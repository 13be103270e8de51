// ctest label: window (opens a display and an OpenGL context)
// Draws small scenes offscreen and checks regions of the read-back drawing: the 3D scene, the
// sky, text, a radial fill, hidden objects and the advert panel.
#include "engine/render/Renderer.h"

#include "engine/render/PngWriter.h"

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/StaticGeometry.h"
#include "engine/services/AdsService.h"
#include "engine/services/Banner.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/AdsOverlay.h"
#include "engine/services/AdsOverlayLayer.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/GlTestContext.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace cw {
namespace {

using test::GlTestContext;

struct Pixel {
    int r, g, b;
};

// A drawing read back, addressed bottom-up like the UI's screen points.
struct Drawing {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    Pixel At(int x, int y) const {
        const std::size_t i = (std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    Pixel At(glm::vec2 p) const { return At(int(p.x), int(p.y)); }
};

int Distance(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

std::string Show(Pixel p) { return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")"; }

constexpr Pixel kSky{204, 51, 230};  // the test scene's sky, top and horizon alike

class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        skipReason = GlTestContext::Open();
        if (skipReason.empty()) renderer = std::make_unique<Renderer>();
    }
    static void TearDownTestSuite() {
        renderer.reset();
        GlTestContext::Close();
    }
    void SetUp() override {
        if (!skipReason.empty()) GTEST_SKIP() << skipReason;
        UiLayers::Add(world, std::make_shared<AdsOverlayLayer>());  // as the engine puts it over the UI
    }
    void TearDown() override {
    }

    // A camera looking at a red cube on a green plane under a magenta sky, and a canvas with a
    // "HELLO" label at the top-left and a quarter-filled radial at the bottom-right.
    void BuildScene() {
        SceneObject* cameraObject = world.CreateObject("Main Camera");
        cameraObject->SetTag("PlayerView");
        cameraObject->GetTransform().SetPosition({0.0f, 1.5f, -5.0f});
        cameraObject->GetTransform().LookAt({0.0f, 0.5f, 0.0f});
        camera = cameraObject->AddComponent<Camera>();

        auto* settings = world.CreateObject("Look")->AddComponent<RenderSettings>();
        settings->skyTopColor = settings->skyHorizonColor = {0.8f, 0.2f, 0.9f, 1.0f};
        SceneObject* sun = world.CreateObject("Sun");
        sun->GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
        sun->AddComponent<Light>();

        cube = Mesh("Cube", MeshShape::Cube, {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), {0.9f, 0.1f, 0.1f, 1.0f});
        Mesh("Ground", MeshShape::Plane, {0.0f, 0.0f, 0.0f}, {20.0f, 1.0f, 20.0f}, {0.1f, 0.7f, 0.1f, 1.0f});

        SceneObject* canvasObject = world.CreateObject("Canvas");
        canvasObject->AddComponent<UiRect>();
        canvasObject->AddComponent<Canvas>();
        SceneObject* label = Element("Label", canvasObject, {0.0f, 1.0f}, {40.0f, -30.0f}, {420.0f, 110.0f});
        text = label->AddComponent<Text>();
        text->text = "HELLO";
        text->fontSize = 72;
        text->color = {1.0f, 1.0f, 1.0f, 1.0f};
        SceneObject* ring = Element("Radial", canvasObject, {1.0f, 0.0f}, {-40.0f, 40.0f}, {200.0f, 200.0f});
        radial = ring->AddComponent<Image>();
        radial->color = {0.0f, 0.0f, 1.0f, 1.0f};
        radial->type = ImageType::Filled;
        radial->fillShape = FillShape::FullCircle;
        radial->SetFillAmount(0.25f);
    }

    MeshRenderer* Mesh(const std::string& name, MeshShape shape, glm::vec3 position, glm::vec3 scale, glm::vec4 colour) {
        SceneObject* o = world.CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = shape;
        r->color = colour;
        return r;
    }

    // Pinned at `anchor` with its origin there too (canvas units of the 1280x720 reference).
    SceneObject* Element(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        SceneObject* o = world.CreateObject(name, parent);
        auto* rt = o->AddComponent<UiRect>();
        rt->anchorFrom = rt->anchorTo = rt->origin = anchor;
        rt->offset = position;
        rt->sizeOverAnchors = size;
        return o;
    }

    // Draws at `width` x `height` with the UI laid out at `uiSize` (the drawing size by default).
    Drawing Draw(int width, int height, glm::vec2 uiSize = {0.0f, 0.0f}) {
        Screen::SetSize(width, height);
        UiSystem::SetScreenSize(uiSize.x > 0.0f ? uiSize.x : float(width), uiSize.y > 0.0f ? uiSize.y : float(height));
        renderer->DrawFrame(width, height, width, height);
        Drawing d;
        d.rgba = renderer->ReadPixels(d.width, d.height);
        // Set to a folder to look at what the tests saw.
        if (const char* folder = std::getenv("CROSSWIND_RENDER_TEST_SHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(shots++) + ".png";
            std::replace(name.begin(), name.end(), '/', '_');
            WritePng(std::filesystem::path(folder) / name, d.width, d.height, d.rgba);
        }
        return d;
    }

    // Where a world point lands in the drawing, in pixels from the bottom-left.
    glm::vec2 PixelOf(const Drawing& d, glm::vec3 world) const {
        const glm::vec3 v = camera->ViewportOf(world);
        return {v.x * float(d.width), v.y * float(d.height)};
    }
    // A UI rectangle in drawing pixels.
    static Rect InDrawing(const Drawing& d, const Graphic& g) {
        const Rect r = UiRect::ScreenRectOf(g.GetSceneObject());
        const glm::vec2 k = glm::vec2(float(d.width), float(d.height)) / UiSystem::GetScreenSize();
        return {r.min * k, r.size * k};
    }

    static inline std::string skipReason;
    static inline std::unique_ptr<Renderer> renderer;

    World world;
    Camera* camera = nullptr;
    MeshRenderer* cube = nullptr;
    Text* text = nullptr;
    Image* radial = nullptr;
    int shots = 0;
};

// The same scene at its own UI size and at a drawing half the size of the UI's screen.
class RendererSceneTest : public RendererTest, public ::testing::WithParamInterface<std::pair<int, float>> {};

TEST_P(RendererSceneTest, DrawsTheSceneTheSkyTheTextAndTheRadialFill) {
    BuildScene();
    const auto [width, uiWidth] = GetParam();
    const int height = width * 9 / 16;
    const Drawing d = Draw(width, height, {uiWidth, uiWidth * 9.0f / 16.0f});
    ASSERT_EQ(d.width, width);
    ASSERT_EQ(d.height, height);
    ASSERT_EQ(d.rgba.size(), std::size_t(width * height * 4));

    const Pixel centre = d.At(PixelOf(d, {0.0f, 0.5f, 0.0f}));
    EXPECT_GT(centre.r, 100) << Show(centre);
    EXPECT_GT(centre.r, 2 * centre.g) << Show(centre);
    EXPECT_GT(centre.r, 2 * centre.b) << Show(centre);

    const Pixel ground = d.At(PixelOf(d, {2.5f, 0.0f, -2.0f}));
    EXPECT_GT(ground.g, 2 * ground.r) << Show(ground);

    // The top middle is sky, away from the label on the left.
    for (int x : {width / 2, width * 3 / 4}) EXPECT_LE(Distance(d.At(x, height - 2), kSky), 6) << Show(d.At(x, height - 2));

    // Legible text: glyph pixels make a good share of the label's rectangle, not all of it.
    const Rect label = InDrawing(d, *text);
    int glyph = 0, total = 0;
    for (int y = int(label.min.y); y < int(label.Max().y); ++y)
        for (int x = int(label.min.x); x < int(label.Max().x); ++x, ++total)
            if (Distance(d.At(x, y), kSky) > 120) ++glyph;
    EXPECT_GT(glyph, total / 20) << glyph << " of " << total;
    EXPECT_LT(glyph, total / 2) << glyph << " of " << total;

    // A quarter from the bottom going clockwise: the bottom-left quarter, not the top-right one.
    const Rect ring = InDrawing(d, *radial);
    const Pixel filled = d.At(ring.min + ring.size * 0.25f);
    const Pixel empty = d.At(ring.min + ring.size * 0.75f);
    EXPECT_GT(filled.b, 200) << Show(filled);
    EXPECT_LT(filled.r + filled.g, 30) << Show(filled);
    EXPECT_LT(empty.b, 200) << Show(empty);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RendererSceneTest, ::testing::Values(std::pair{320, 320.0f}, std::pair{640, 1280.0f}));

// At the window's size the frame goes straight into the window: what the window holds before the
// swap is what the offscreen drawing read back shows, with a camera (sky, meshes, shadows, UI)
// and without one (black under the UI).
TEST_F(RendererTest, AFrameDrawnIntoTheWindowIsTheOneReadBack) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"the scene", [&] { BuildScene(); }},
        {"no camera", [&] { world.DestroyImmediate(world.Find("Main Camera")); }},
    };
    for (const auto& [what, prepare] : cases) {
        SCOPED_TRACE(what);
        prepare();
        world.Tick(1.0 / 60.0);
        Screen::SetSize(320, 180);
        UiSystem::SetScreenSize(320.0f, 180.0f);
        renderer->DrawFrame(320, 180, 320, 180);
        std::vector<unsigned char> window(std::size_t(320 * 180 * 4));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
        int width = 0, height = 0;
        const std::vector<unsigned char> drawing = renderer->ReadPixels(width, height);
        ASSERT_EQ(width, 320);
        ASSERT_EQ(height, 180);
        int differing = 0, black = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) {
                const unsigned char* w = &window[std::size_t((y * 320 + x) * 4)];
                const unsigned char* r = &drawing[std::size_t(((179 - y) * 320 + x) * 4)];  // top row first
                differing += std::abs(w[0] - r[0]) + std::abs(w[1] - r[1]) + std::abs(w[2] - r[2]) > 6;
                black += w[0] + w[1] + w[2] < 10;
            }
        EXPECT_EQ(differing, 0);
        if (std::string(what) == "no camera") EXPECT_GT(black, 320 * 180 / 2);
        else EXPECT_EQ(black, 0) << "the sky fills what no mesh covers";
    }
}

TEST_F(RendererTest, HiddenObjectsAndDisabledRenderersAreNotDrawn) {
    BuildScene();
    MeshRenderer* marker = Mesh("Marker", MeshShape::Sphere, {-2.0f, 1.2f, 0.0f}, glm::vec3(1.0f), {1.0f, 1.0f, 0.0f, 1.0f});
    const auto yellow = [](Pixel p) { return p.r > 120 && p.g > 120 && p.b < 60; };
    Drawing d = Draw(320, 180);
    const glm::vec2 at = PixelOf(d, {-2.0f, 1.2f, 0.0f});
    ASSERT_TRUE(yellow(d.At(at))) << "the marker is not where the test expects it: " << Show(d.At(at));

    marker->GetSceneObject().SetShown(false);
    d = Draw(320, 180);
    EXPECT_FALSE(yellow(d.At(at))) << "inactive object drawn: " << Show(d.At(at));

    marker->GetSceneObject().SetShown(true);
    marker->SetEnabled(false);
    d = Draw(320, 180);
    EXPECT_FALSE(yellow(d.At(at))) << "disabled renderer drawn: " << Show(d.At(at));
}

TEST_F(RendererTest, AnOpaqueScreenOverTheWholeViewKeepsTheCameraFromBeingDrawn) {
    BuildScene();
    SceneObject* canvas = world.Find("Canvas");
    SceneObject* screen = world.CreateObject("Screen", canvas);
    auto* rect = screen->AddComponent<UiRect>();
    rect->anchorFrom = {0.0f, 0.0f};
    rect->anchorTo = {1.0f, 1.0f};
    rect->sizeOverAnchors = {0.0f, 0.0f};
    auto* background = screen->AddComponent<Image>();
    background->color = {0.1f, 0.2f, 0.3f, 1.0f};
    world.Tick(1.0 / 60.0);

    const Drawing covered = Draw(320, 180);
    EXPECT_TRUE(renderer->WasSceneCovered());
    EXPECT_EQ(renderer->GetDrawnMeshCount(), 0);
    EXPECT_LE(Distance(covered.At(160, 90), {26, 51, 77}), 6) << Show(covered.At(160, 90));

    // Anything that lets the view show through draws the camera again: a see-through screen,
    // one that leaves an edge, a sprite with corners.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"see-through", [&] { background->color.a = 0.9f; }},
        {"short of the edge", [&] { rect->sizeOverAnchors = {-20.0f, 0.0f}; }},
        {"rounded corners", [&] { background->sprite = "rounded"; }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        background->color.a = 1.0f;
        rect->sizeOverAnchors = {0.0f, 0.0f};
        background->sprite = "";
        change();
        Draw(320, 180);
        EXPECT_FALSE(renderer->WasSceneCovered());
        EXPECT_GT(renderer->GetDrawnMeshCount(), 0);
    }
}

TEST_F(RendererTest, AStillPictureIsNotDrawnAgainAndAnyChangeShowsInTheNextFrame) {
    BuildScene();
    world.Tick(1.0 / 60.0);
    Screen::SetSize(320, 180);
    UiSystem::SetScreenSize(320.0f, 180.0f);
    const auto drawIfChanged = [&](int width = 320, int height = 180) {
        Screen::SetSize(width, height);
        UiSystem::SetScreenSize(float(width), float(height));
        return renderer->DrawFrame(width, height, width, height, true);
    };
    drawIfChanged();
    EXPECT_FALSE(drawIfChanged()) << "nothing changed: the last picture stands";
    EXPECT_TRUE(renderer->DrawFrame(320, 180, 320, 180)) << "asked to draw, it draws";

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a letter typed", [&] { text->text += "!"; }},
        {"a marker blinking off", [&] { radial->GetSceneObject().SetShown(false); }},
        {"and on again", [&] { radial->GetSceneObject().SetShown(true); }},
        {"a fill (a slider's bar, a timer) moved", [&] { radial->SetFillAmount(0.5f); }},
        {"a tint", [&] { text->color = {1.0f, 0.5f, 0.5f, 1.0f}; }},
        {"a mesh moved", [&] { cube->GetTransform().SetPosition({0.1f, 0.5f, 0.0f}); }},
        {"a mesh recoloured", [&] { cube->color = {0.1f, 0.1f, 0.9f, 1.0f}; }},
        {"the camera turned", [&] { camera->GetTransform().LookAt({0.2f, 0.5f, 0.0f}); }},
        {"the lens zoomed", [&] { camera->fieldOfView = 30.0f; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        world.Tick(1.0 / 60.0);
        EXPECT_TRUE(drawIfChanged());
        EXPECT_FALSE(drawIfChanged()) << "and only once";
    }
    EXPECT_TRUE(drawIfChanged(400, 200)) << "a resize";
    EXPECT_FALSE(drawIfChanged(400, 200));

    // What is drawn after a change is the change: the label's new tint reads back.
    text->color = {0.0f, 1.0f, 0.0f, 1.0f};
    world.Tick(1.0 / 60.0);
    ASSERT_TRUE(drawIfChanged(400, 200));
    int width = 0, height = 0;
    const std::vector<unsigned char> rgba = renderer->ReadPixels(width, height);
    int green = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) green += rgba[i + 1] > 200 && rgba[i] < 60 && rgba[i + 2] < 60;
    EXPECT_GT(green, 20) << "the label drawn in its new colour";
}

TEST_F(RendererTest, ARendererTextureChangedAtRunTimeIsDrawn) {
    BuildScene();
    cube->color = glm::vec4(1.0f);
    cube->GetSceneObject().GetTransform().SetLocalScale(glm::vec3(2.0f));
    const auto spread = [&](const Drawing& d) {
        // The cube's face around its centre: plain colour varies little, a checker a lot.
        const glm::vec2 c = PixelOf(d, {0.0f, 0.5f, -1.0f});
        int low = 1000, high = 0;
        for (int dy = -12; dy <= 12; dy += 3)
            for (int dx = -12; dx <= 12; dx += 3) {
                const Pixel p = d.At(int(c.x) + dx, int(c.y) + dy);
                low = std::min(low, p.r + p.g + p.b);
                high = std::max(high, p.r + p.g + p.b);
            }
        return high - low;
    };
    EXPECT_LT(spread(Draw(320, 180)), 60);
    cube->SetTexture("checker");
    EXPECT_GT(spread(Draw(320, 180)), 150);
}

TEST_F(RendererTest, TheAdvertPanelCoversTheScreenAndItsCloseBoxEndsTheAdvert) {
    AdsConfig config;
    config.loadDelay = 0.1;
    config.videoLength = 5.0;
    AdsService& ads = AdsService::Instance();
    ads.Reset(config);
    BuildScene();
    auto ad = std::make_shared<InterstitialAd>("render-test");
    ad->LoadAd(AdRequest{});
    ads.AdvanceTime(0.2);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    ASSERT_EQ(ads.OnScreen(), "interstitial");

    const Drawing d = Draw(320, 180);
    const auto view = AdsOverlay::GetView({320.0f, 180.0f});
    ASSERT_TRUE(view);
    const Pixel sky = d.At(160, 178);
    EXPECT_LT(sky.r + sky.g + sky.b, 90) << "the panel does not cover the sky: " << Show(sky);
    const Pixel cubeCentre = d.At(PixelOf(d, {0.0f, 0.5f, 0.0f}));
    EXPECT_LT(cubeCentre.r, 100) << Show(cubeCentre);
    // The close box is light with a dark "X" across its middle.
    const Pixel boxCorner = d.At(view->closeBox.min + view->closeBox.size * glm::vec2(0.15f, 0.5f));
    EXPECT_GT(boxCorner.r + boxCorner.g + boxCorner.b, 600) << Show(boxCorner);
    int dark = 0;
    for (int x = int(view->closeBox.min.x); x < int(view->closeBox.Max().x); ++x)
        if (const Pixel p = d.At(x, int(view->closeBox.Center().y)); p.r + p.g + p.b < 200) ++dark;
    EXPECT_GT(dark, 0);

    EXPECT_TRUE(AdsOverlay::HandlePointerDown({40.0f, 40.0f}));
    EXPECT_EQ(ads.OnScreen(), "interstitial") << "a press beside the close box ended the advert";
    EXPECT_TRUE(AdsOverlay::HandlePointerDown(view->closeBox.Center()));
    EXPECT_EQ(ads.OnScreen(), "");
    EXPECT_FALSE(AdsOverlay::IsVisible());

    const Drawing after = Draw(320, 180);
    EXPECT_LE(Distance(after.At(160, 178), kSky), 6) << Show(after.At(160, 178));
    ads.Reset(AdsConfig{});
}

// The banner is drawn where and at the size it was asked for, over the scene, and nowhere else.
TEST_F(RendererTest, AVisibleBannerIsDrawnAtItsPlaceAndSize) {
    AdsConfig config;
    config.loadDelay = 0.1;
    AdsService& ads = AdsService::Instance();
    ads.Reset(config);
    BuildScene();
    auto banner = std::make_shared<Banner>("render-banner", AdSize::Banner(), AdPosition::TopRight);
    banner->LoadAd(AdRequest{});
    const Drawing before = Draw(640, 360);
    ads.AdvanceTime(0.2);
    ASSERT_TRUE(banner->IsVisible());

    const Drawing d = Draw(640, 360);
    const Rect where = AdsOverlay::PlaceBanner(AdSize::Banner(), AdPosition::TopRight, {640.0f, 360.0f});
    EXPECT_EQ(where.size, glm::vec2(160.0f, 25.0f));  // half a pixel a point on a 360-high drawing
    EXPECT_EQ(where.Max(), glm::vec2(640.0f, 360.0f));
    // Light inside the strip (right of the badge, clear of the text's middle row)...
    const Pixel inside = d.At(where.min + where.size * glm::vec2(0.95f, 0.2f));
    EXPECT_GT(inside.r + inside.g + inside.b, 650) << Show(inside);
    // ...and the scene as it was just outside it.
    const glm::vec2 outside = where.min + glm::vec2(-4.0f, where.size.y * 0.5f);
    EXPECT_LE(Distance(d.At(outside), before.At(outside)), 6) << Show(d.At(outside));
    EXPECT_GT(Distance(d.At(where.Center()), before.At(where.Center())), 30);

    banner->Hide();
    const Drawing hidden = Draw(640, 360);
    EXPECT_LE(Distance(hidden.At(where.min + where.size * glm::vec2(0.95f, 0.2f)),
                       before.At(where.min + where.size * glm::vec2(0.95f, 0.2f))), 6);
    ads.Reset(AdsConfig{});
}

// The sun low from the left (travelling +X): the cube's shadow falls on the ground to its right.
TEST_F(RendererTest, ABoxShadesTheGroundOnItsFarSideFromTheSun) {
    BuildScene();
    world.FindAll<Light>().front()->GetTransform().SetEulerAngles({35.0f, 90.0f, 0.0f});
    const auto brightness = [&](const Drawing& d, glm::vec3 at) {
        const Pixel p = d.At(PixelOf(d, at));
        return p.r + p.g + p.b;
    };
    const glm::vec3 shaded{1.2f, 0.0f, 0.0f}, open{-1.2f, 0.0f, 0.0f};
    Drawing d = Draw(320, 180);
    EXPECT_LT(brightness(d, shaded), brightness(d, open) * 3 / 4) << Show(d.At(PixelOf(d, shaded))) << " " << Show(d.At(PixelOf(d, open)));
    // The box's sunlit top is not shaded by the box itself.
    renderer->SetShadows(false);
    const Drawing unshaded = Draw(320, 180);
    renderer->SetShadows(true);
    EXPECT_LE(Distance(d.At(PixelOf(d, {0.0f, 1.0f, 0.0f})), unshaded.At(PixelOf(d, {0.0f, 1.0f, 0.0f}))), 6);

    cube->castShadows = false;
    d = Draw(320, 180);
    EXPECT_LE(std::abs(brightness(d, shaded) - brightness(d, open)), 12) << "a box that casts no shadow shaded the ground";

    cube->castShadows = true;
    world.FindAll<MeshRenderer>().back()->receiveShadows = false;  // the ground
    d = Draw(320, 180);
    EXPECT_LE(std::abs(brightness(d, shaded) - brightness(d, open)), 12) << "ground that takes no shadow was shaded";
}

// A row of crates in three colours, two textured, and a mirrored one: drawn in a handful of
// instanced calls, and the same picture as one call per crate.
TEST_F(RendererTest, InstancedDrawingGivesTheSamePictureInFewerCalls) {
    BuildScene();
    for (int i = 0; i < 24; ++i) {
        const glm::vec4 colour = i % 3 == 0 ? glm::vec4(0.9f, 0.8f, 0.1f, 1.0f) : i % 3 == 1 ? glm::vec4(0.1f, 0.3f, 0.9f, 1.0f)
                                                                                            : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
        MeshRenderer* r = Mesh("Crate" + std::to_string(i), i % 5 == 0 ? MeshShape::Sphere : MeshShape::Cube,
                               {float(i % 8) * 0.7f - 2.5f, 0.2f + float(i / 8) * 0.45f, 1.5f}, glm::vec3(0.4f), colour);
        if (i == 7 || i == 13) r->texture = "checker";
        if (i == 10) r->GetSceneObject().GetTransform().SetLocalScale({-0.4f, 0.4f, 0.4f});
    }
    renderer->SetInstancing(false);
    const Drawing single = Draw(320, 180);
    const int singleCalls = renderer->GetDrawCallCount();
    renderer->SetInstancing(true);
    const Drawing instanced = Draw(320, 180);
    const int instancedCalls = renderer->GetDrawCallCount();
    renderer->SetInstancing(true);
    EXPECT_EQ(renderer->GetDrawnMeshCount(), 26);
    EXPECT_LT(instancedCalls * 3, singleCalls) << instancedCalls << " calls instanced, " << singleCalls << " one by one";
    ASSERT_EQ(single.rgba.size(), instanced.rgba.size());
    int differing = 0;
    for (int y = 0; y < single.height; ++y)
        for (int x = 0; x < single.width; ++x)
            if (Distance(single.At(x, y), instanced.At(x, y)) > 3) ++differing;
    EXPECT_EQ(differing, 0);
}

// The UI's text scale: a text with room grows by it; one without comes back down until its
// block fits (a wrapped one until no word has to break), but never below its own size.
TEST_F(RendererTest, TheTextScaleGrowsTextsWithRoomAndBringsTheOthersBackToFit) {
    BuildScene();
    struct Case {
        const char* name;
        std::string words;
        glm::vec2 box;
        float scale;
        int low, high;  // the pixel size drawn, inclusive
    };
    const Case cases[] = {
        {"unscaled", "HELLO", {420.0f, 110.0f}, 1.0f, 72, 72},
        {"room to grow", "HELLO", {900.0f, 200.0f}, 1.5f, 108, 108},
        {"too short a box for all of it", "HELLO", {420.0f, 110.0f}, 1.5f, 80, 107},
        {"no room at all", "HELLO", {150.0f, 60.0f}, 1.5f, 72, 72},
        {"a word as wide as the box", "ZOOM ZOOM", {240.0f, 400.0f}, 1.5f, 72, 107},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->text = c.words;
        text->GetSceneObject().GetComponent<UiRect>()->sizeOverAnchors = c.box;
        UiSystem::SetTextScale(c.scale);
        Draw(1280, 720);
        const auto& drawn = renderer->GetDrawnTexts();
        const auto it = std::find_if(drawn.begin(), drawn.end(), [&](const DrawnText& d) { return d.text == text; });
        ASSERT_NE(it, drawn.end());
        EXPECT_EQ(it->designPixelSize, 72);
        EXPECT_GE(it->pixelSize, c.low);
        EXPECT_LE(it->pixelSize, c.high);
        if (c.low > 72 || c.high > 72) {
            // Grown or fitted: the block lies within the box.
            EXPECT_LE(it->drawn.size.x, it->box.size.x + 1.0f);
            EXPECT_LE(it->drawn.size.y, it->box.size.y + 1.0f);
        }
    }
    UiSystem::SetTextScale(1.0f);
}

// A layout scaled to another aspect leaves a box a few pixels narrower than its one word: the
// word is drawn a little smaller on one line, never broken over two.
TEST_F(RendererTest, AWordALittleWiderThanItsBoxShrinksRatherThanBreaks) {
    BuildScene();
    text->text = "ZOOM";
    UiRect* box = text->GetSceneObject().GetComponent<UiRect>();
    const auto drawnNow = [&] {
        Draw(1280, 720);
        const auto& drawn = renderer->GetDrawnTexts();
        const auto it = std::find_if(drawn.begin(), drawn.end(), [&](const DrawnText& d) { return d.text == text; });
        EXPECT_NE(it, drawn.end());
        return it == drawn.end() ? DrawnText{} : *it;
    };
    box->sizeOverAnchors = {900.0f, 200.0f};
    const DrawnText roomy = drawnNow();
    ASSERT_EQ(roomy.pixelSize, 72);
    box->sizeOverAnchors = {roomy.drawn.size.x - 4.0f, 200.0f};
    const DrawnText tight = drawnNow();
    EXPECT_LT(tight.pixelSize, 72);
    EXPECT_GE(tight.pixelSize, 62);
    EXPECT_LE(tight.drawn.size.x, tight.box.size.x + 1.0f);
    EXPECT_LT(tight.drawn.size.y, roomy.drawn.size.y) << "one line, not two";
}

int DifferingPixels(const Drawing& a, const Drawing& b) {
    if (a.rgba.size() != b.rgba.size()) return -1;
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (Distance(a.At(x, y), b.At(x, y)) > 3) ++differing;
    return differing;
}

// Meshes that hold still are merged into a few calls with the picture unchanged, and whatever
// then changes about one of them shows in the very next frame, as when each is drawn on its own.
// (Without the sun's shadows: moving casters cast from coarser shapes, so their edges differ.)
TEST_F(RendererTest, StillMeshesAreMergedAndAChangeShowsInTheNextFrame) {
    BuildScene();
    renderer->SetShadows(false);
    std::vector<MeshRenderer*> crates;
    for (int i = 0; i < 18; ++i) {
        const glm::vec4 colour = i % 3 == 0 ? glm::vec4(0.9f, 0.8f, 0.1f, 1.0f) : glm::vec4(0.1f, 0.3f, 0.9f, 1.0f);
        crates.push_back(Mesh("Crate" + std::to_string(i), MeshShape::Cube, {float(i % 6) * 0.8f - 2.0f, 0.2f + float(i / 6) * 0.5f, 1.0f},
                              glm::vec3(0.4f), colour));
        if (i == 7) crates.back()->texture = "checker";
        if (i == 10) crates.back()->GetSceneObject().GetTransform().SetLocalScale({-0.4f, 0.4f, 0.4f});
    }
    // Round ones near enough to be drawn in full detail either way.
    Mesh("Ball", MeshShape::Sphere, {-1.0f, 0.8f, -1.5f}, glm::vec3(1.0f), {0.8f, 0.8f, 0.8f, 1.0f});
    Mesh("Drum", MeshShape::Cylinder, {1.3f, 0.6f, -1.5f}, glm::vec3(0.6f), {0.3f, 0.6f, 0.3f, 1.0f});
    const auto drawnOneByOne = [&] {
        renderer->SetInstancing(false);
        Drawing d = Draw(320, 180);
        renderer->SetInstancing(true);
        return d;
    };
    const auto settle = [&] {
        for (int i = 0; i <= gl::StaticGeometry::kSettleFrames; ++i) Draw(320, 180);
    };
    const Drawing reference = drawnOneByOne();
    const int oneByOneCalls = renderer->GetDrawCallCount();
    settle();
    const Drawing merged = Draw(320, 180);
    EXPECT_EQ(renderer->GetDrawnMeshCount(), 22);
    EXPECT_LT(renderer->GetDrawCallCount() * 3, oneByOneCalls);
    EXPECT_EQ(DifferingPixels(reference, merged), 0);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"moved", [&] { crates[3]->GetSceneObject().GetTransform().Translate({0.0f, 0.6f, 0.0f}, Space::World); }},
        {"recoloured", [&] { crates[5]->SetColor({0.9f, 0.1f, 0.1f, 1.0f}); }},
        {"textured", [&] { crates[6]->SetTexture("stripes"); }},
        {"hidden", [&] { crates[8]->GetSceneObject().SetShown(false); }},
        {"switched off", [&] { crates[9]->SetEnabled(false); }},
        {"see-through", [&] { crates[12]->SetColor({0.9f, 0.9f, 0.9f, 0.4f}); }},
        {"destroyed", [&] {
             world.Destroy(&crates[13]->GetSceneObject());
             world.Tick(0.0);
         }},
    };
    for (const Change& change : changes) {
        change.apply();
        const Drawing next = Draw(320, 180);
        EXPECT_EQ(DifferingPixels(drawnOneByOne(), next), 0) << "a crate " << change.what;
        settle();
        EXPECT_EQ(DifferingPixels(drawnOneByOne(), Draw(320, 180)), 0) << "a crate " << change.what << ", settled again";
        settle();
    }
    renderer->SetShadows(true);
}

// The still casters' shadow map is kept from frame to frame; a caster that moves takes its
// shadow along at once, and keeps it where it stops.
TEST_F(RendererTest, AKeptShadowFollowsItsCasterWhenItMovesAndStops) {
    BuildScene();
    world.FindAll<Light>().front()->GetTransform().SetEulerAngles({35.0f, 90.0f, 0.0f});
    const auto brightness = [&](const Drawing& d, glm::vec3 at) {
        const Pixel p = d.At(PixelOf(d, at));
        return p.r + p.g + p.b;
    };
    const glm::vec3 first{1.2f, 0.0f, 0.0f}, second{1.2f, 0.0f, 2.5f}, open{-1.2f, 0.0f, 1.2f};
    for (int i = 0; i <= gl::StaticGeometry::kSettleFrames; ++i) Draw(320, 180);
    Drawing d = Draw(320, 180);
    EXPECT_LT(brightness(d, first), brightness(d, open) * 3 / 4) << "the still box's shadow";
    EXPECT_GT(brightness(d, second), brightness(d, open) * 9 / 10);

    cube->GetSceneObject().GetTransform().SetPosition({0.0f, 0.5f, 2.5f});
    for (int frame = 0; frame < gl::StaticGeometry::kSettleFrames + 3; ++frame) {
        d = Draw(320, 180);
        EXPECT_LT(brightness(d, second), brightness(d, open) * 3 / 4) << "frame " << frame << " after the move";
        EXPECT_GT(brightness(d, first), brightness(d, open) * 9 / 10) << "frame " << frame << " after the move";
    }
}

}  // namespace
}  // namespace cw
