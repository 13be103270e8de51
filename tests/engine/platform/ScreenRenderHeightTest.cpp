// The drawing size the window hands to the camera and the UI: the window's drawable, or a chosen
// height with the width following the window's aspect.
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(ScreenRenderHeightTest, TheDrawingSizeFollowsTheDrawableAndTheChosenHeight) {
    World world;
    const struct {
        int drawableWidth, drawableHeight, renderHeight;
        int width, height;
    } rows[] = {
        {1280, 720, 0, 1280, 720},     // the window's own size
        {2560, 1440, 0, 2560, 1440},   // a high-DPI drawable is drawn at full size
        {1280, 720, 480, 853, 480},    // "480p"
        {1280, 720, 1080, 1920, 1080}, // "1080p" in a smaller window: drawn larger, scaled down
        {1000, 1000, 720, 720, 720},
        {3440, 1440, 720, 1720, 720},  // a wide screen keeps its aspect
        {0, 0, 720, 720, 720},         // a minimised window counts as 1x1, never 0
        {1280, 720, -5, 1280, 720},    // below 0 means the window's height
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.drawableWidth << "x" << row.drawableHeight << " at " << row.renderHeight);
        Screen::SetRenderHeight(row.renderHeight);
        Screen::SetDrawableSize(row.drawableWidth, row.drawableHeight);
        EXPECT_EQ(Screen::GetWidth(), row.width);
        EXPECT_EQ(Screen::GetHeight(), row.height);
    }
}

TEST(ScreenRenderHeightTest, ChangingTheHeightAppliesAtOnceAndZeroGoesBackToTheWindow) {
    World world;
    Screen::SetDrawableSize(1600, 900);
    Screen::SetRenderHeight(720);
    EXPECT_EQ(Screen::GetWidth(), 1280);
    EXPECT_EQ(Screen::GetRenderHeight(), 720);
    Screen::SetRenderHeight(0);
    EXPECT_EQ(Screen::GetWidth(), 1600);
    EXPECT_EQ(Screen::GetHeight(), 900);
    EXPECT_EQ(Screen::GetDrawableWidth(), 1600);
}

}  // namespace
}  // namespace cw
