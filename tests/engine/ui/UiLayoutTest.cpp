#include "UiTestScene.h"

#include "engine/ui/UiGroup.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <vector>

namespace cw::test {
namespace {

// The tolerance of a thousandth of a pixel absorbs float rounding from scaling; what names the
// failing element in the message.
void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 size, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.size.x, size.x, 1e-3f) << what;
    EXPECT_NEAR(r.size.y, size.y, 1e-3f) << what;
}

using UiLayoutTest = UiTestScene;

// One layout, read at the reference size and at twice that: everything scales with the screen,
// corners stay glued to their anchors, and children follow their parent's rectangle and origin.
TEST_F(UiLayoutTest, AnchorsAndPivotsHoldAtAnyScreenSize) {
    SceneObject* corner = Element("Corner", nullptr, {1, 1}, {-10, -20}, {100, 50}, {1, 1});
    SceneObject* bar = Element("Bar", nullptr, {0, 0}, {0, 0}, {-20, -10});
    bar->GetComponent<UiRect>()->anchorTo = {1.0f, 0.5f};
    SceneObject* box = Element("Box", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 0});
    SceneObject* dot = Element("Dot", box, {0.5f, 0.5f}, {10, 0}, {20, 20});
    SceneObject* bare = world.CreateObject("Bare", box);  // no UiRect: fills its parent

    struct Case {
        glm::vec2 screen;
        glm::vec2 cornerMin, cornerSize, barMin, barSize, boxMin, boxSize, dotMin, dotSize;
    };
    const Case cases[] = {
        {{1280, 720}, {1170, 650}, {100, 50}, {10, 5}, {1260, 350}, {640, 360}, {200, 100}, {740, 400}, {20, 20}},
        {{2560, 1440}, {2340, 1300}, {200, 100}, {20, 10}, {2520, 700}, {1280, 720}, {400, 200}, {1480, 800}, {40, 40}},
    };
    for (const Case& c : cases) {
        UiSystem::SetScreenSize(c.screen.x, c.screen.y);
        const std::string at = " at " + std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
        ExpectRect(corner->GetComponent<UiRect>()->GetScreenRect(), c.cornerMin, c.cornerSize, "corner" + at);
        ExpectRect(bar->GetComponent<UiRect>()->GetScreenRect(), c.barMin, c.barSize, "stretched bar" + at);
        ExpectRect(UiRect::ScreenRectOf(*dot), c.dotMin, c.dotSize, "child of a pivoted box" + at);
        ExpectRect(UiRect::ScreenRectOf(*bare), c.boxMin, c.boxSize, "object without UiRect" + at);
        ExpectRect(UiRect::ScreenRectOf(*canvasObject), {0, 0}, c.screen, "canvas" + at);
    }
}

TEST_F(UiLayoutTest, ScaleFollowsWidthHeightOrBlendAtOtherAspects) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    } const cases[] = {
        // Narrower than the design (4:3): as wide as 960/1280, as high as the design.
        {{960, 720}, 0.0f, 0.75f},
        {{960, 720}, 1.0f, 1.0f},
        {{960, 720}, 0.5f, std::sqrt(0.75f)},
        {{480, 1440}, 0.5f, std::sqrt(0.375f * 2.0f)},  // a tall phone in portrait
        // Wider than the design (21:9, or 1.5x as wide at the same height): the blend would grow
        // the layout past the screen's height, so the height decides.
        {{1920, 720}, 0.0f, 1.0f},
        {{1920, 720}, 0.5f, 1.0f},
        {{1920, 720}, 1.0f, 1.0f},
        {{2560, 1080}, 0.5f, 1.5f},
        {{2560, 360}, 0.5f, 0.5f},  // twice as wide, half as high: the blend's 1 would overflow
    };
    for (const Case& c : cases) {
        UiSystem::SetScreenSize(c.screen.x, c.screen.y);
        canvas->widthToHeightBalance = c.match;
        EXPECT_NEAR(canvas->GetScaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // However wide or narrow the screen, the design's height is all on it.
        EXPECT_GE(canvas->GetCanvasSize().y, 720.0f - 1e-2f);
    }
    canvas->scaling = CanvasScaleMode::ConstantPixelSize;
    canvas->scale = 2.0f;
    EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), 2.0f);
}

TEST_F(UiLayoutTest, EdgeOffsetsRoundTripThroughPositionAndSize) {
    auto* rt = Element("E", nullptr, {0, 0}, {0, 0}, {0, 0}, {0.25f, 0.75f})->GetComponent<UiRect>();
    rt->anchorTo = {1, 1};
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_NEAR(rt->GetOffsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(rt->GetOffsetMin().y, 20, 1e-4f);
    EXPECT_NEAR(rt->GetOffsetMax().x, -30, 1e-4f);
    EXPECT_NEAR(rt->GetOffsetMax().y, -40, 1e-4f);
    ExpectRect(rt->GetScreenRect(), {10, 20}, {1280 - 40, 720 - 60}, "inset by its offsets");
}

// Reverse draw order: a later sibling covers an earlier one's whole subtree; a child covers its
// parent; a later canvas by sort order covers an earlier one.
class UiHitTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        // Back covers 0 to 400 on both axes, Child 300 to 500 and Front 350 to 750, so all three
        // share the square from 350 to 400.
        back = Panel("Back", nullptr, {0, 0}, {400, 400});
        backChild = Panel("Child", back, {300, 300}, {200, 200});  // pokes out of Back into Front
        front = Panel("Front", nullptr, {350, 350}, {400, 400});
    }
    SceneObject* back = nullptr;
    SceneObject* backChild = nullptr;
    SceneObject* front = nullptr;
};

TEST_F(UiHitTest, TopmostTargetWins) {
    struct Case {
        glm::vec2 point;
        SceneObject* expected;
        const char* what;
    } const cases[] = {
        {{10, 10}, back, "parent alone"},
        {{320, 320}, backChild, "child over its parent"},
        {{360, 360}, front, "later sibling over an earlier sibling's child"},
        {{700, 700}, front, "later sibling alone"},
        {{1000, 100}, nullptr, "nothing there"},
        {{400, 10}, nullptr, "right edge is outside"},
    };
    for (const Case& c : cases) EXPECT_EQ(UiSystem::HitTest(c.point), c.expected) << c.what;
}

TEST_F(UiHitTest, PassesThroughNonTargetsHiddenAndNonBlockingGroups) {
    const glm::vec2 p{360, 360};
    // A label on top does not catch the pointer unless asked to.
    SceneObject* label = Element("Label", nullptr, {0, 0}, {0, 0}, {1280, 720}, {0, 0});
    auto* text = label->AddComponent<Text>();
    EXPECT_EQ(UiSystem::HitTest(p), front);
    text->catchesPointer = true;
    EXPECT_EQ(UiSystem::HitTest(p), label);
    label->SetShown(false);
    EXPECT_EQ(UiSystem::HitTest(p), front);

    front->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(UiSystem::HitTest(p), backChild) << "a disabled image is no target";
    front->GetComponent<Image>()->SetEnabled(true);

    auto* group = front->AddComponent<UiGroup>();
    group->catchesPointer = false;
    EXPECT_EQ(UiSystem::HitTest(p), backChild) << "a non-blocking group lets the pointer through";
    group->SetEnabled(false);
    EXPECT_EQ(UiSystem::HitTest(p), front) << "a disabled group has no say";
}

TEST_F(UiHitTest, LaterCanvasBySortOrderIsOnTop) {
    SceneObject* overlayObject = world.CreateObject("Overlay");
    auto* overlay = overlayObject->AddComponent<Canvas>();
    SceneObject* cover = Panel("Cover", overlayObject, {0, 0}, {1280, 720});
    overlay->drawOrder = -1;
    EXPECT_EQ(UiSystem::HitTest({10, 10}), back);
    overlay->drawOrder = 1;
    EXPECT_EQ(UiSystem::HitTest({10, 10}), cover);
    overlay->drawOrder = 0;
    EXPECT_EQ(UiSystem::HitTest({10, 10}), cover) << "equal sort order: the later canvas in the scene";
    overlayObject->SetShown(false);
    EXPECT_EQ(UiSystem::HitTest({10, 10}), back);
}

TEST_F(UiHitTest, HitsFollowTheScreenSize) {
    UiSystem::SetScreenSize(2560, 1440);
    // The scale is 2 here, so Child starts at 600 and Front at 700: (620, 620) lies in Child and
    // not yet in Front.
    EXPECT_EQ(UiSystem::HitTest({620, 620}), backChild);
    EXPECT_EQ(UiSystem::HitTest({710, 710}), front);
    // Half of 1450 is 725, still inside Front, whose edge is at 750 in reference units. Without
    // scaling, the point would miss every panel.
    EXPECT_EQ(UiSystem::HitTest({1450, 1450}), front);
}

TEST_F(UiHitTest, DrawOrderIsBackToFrontWithGroupAlpha) {
    auto* group = back->AddComponent<UiGroup>();
    group->alpha = 0.5f;
    std::vector<std::pair<std::string, float>> seen;
    UiSystem::ForEachGraphicInDrawOrder([&](Graphic& g, const Rect&, float alpha) {
        seen.emplace_back(g.GetSceneObject().GetName(), alpha);
    });
    // Child has no group of its own and takes 0.5 from its parent's; Front lies outside that group
    // and stays at 1. Both numbers are exact in a float, so plain equality is enough.
    const std::vector<std::pair<std::string, float>> expected{{"Back", 0.5f}, {"Child", 0.5f}, {"Front", 1.0f}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace cw::test
