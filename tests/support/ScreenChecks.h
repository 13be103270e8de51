// What the window tests of whole screens share: running the game while drawing only the frames
// they look at, and checking that every shown label fits its rectangle, its box and the picture.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/DrawnText.h"
#include "engine/render/gl/TextCache.h"
#include "engine/runtime/GameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace cw::test {

// Runs the game for `seconds` in steps of `step`, drawing the last two frames only: the checks
// read what the last frame drew (the one before it lets a layout settle that a drawing fed back).
inline void RunDrawingTheLast(GameLoop& loop, double seconds, double step) {
    const int steps = int(std::ceil(seconds / step - 1e-9));
    for (int i = 0; i < steps; ++i) loop.Step(step, true, i >= steps - 2);
}

// Every shown, non-empty label: its drawn text within its rectangle (one pixel of rounding),
// within the nearest box drawn behind it, and within the picture; a wrapped one breaks no word
// over two lines ("10" drawn as "1" over "0"). Measured at the size the last frame drew it.
inline void ExpectLabelsInsideTheirBoxes(World& world, gl::TextCache& texts, const std::vector<DrawnText>& lastFrame,
                                         const std::string& screen) {
    const glm::vec2 picture = UiSystem::GetScreenSize();
    int checked = 0;
    world.ForEachObject([&](SceneObject& o) {
        const Text* label = o.GetComponent<Text>();
        if (!label || !label->IsLive() || label->text.empty() || label->text == " ") return;
        const Canvas* canvas = UiRect::RootCanvasOf(o);
        if (!canvas) return;
        const Rect rect = UiRect::ScreenRectOf(o);
        int pixels = std::max(1, int(std::lround(float(label->fontSize) * canvas->GetScaleFactor())));
        for (const DrawnText& d : lastFrame)
            if (d.text == label) pixels = d.pixelSize;
        const gl::TextImage& drawn = texts.Get(label->text, label->font, label->fontStyle, pixels,
                                               label->wrap ? int(std::floor(rect.size.x)) : 0,
                                               Text::HorizontalOf(label->alignment));
        ++checked;
        const std::string where = screen + ": " + o.GetPath() + " \"" + label->text + "\"";
        EXPECT_LE(float(drawn.width), rect.size.x + 1.0f) << where << " is wider than its rectangle";
        EXPECT_LE(float(drawn.height), rect.size.y + 1.0f) << where << " is taller than its rectangle";
        if (label->wrap) {
            EXPECT_FALSE(texts.SplitsAWord(label->text, label->font, label->fontStyle, pixels, int(std::floor(rect.size.x))))
                << where << " breaks a word over two lines at " << pixels << " px";
        }
        EXPECT_GE(rect.min.x, -0.5f) << where << " leaves the picture on the left";
        EXPECT_GE(rect.min.y, -0.5f) << where << " leaves the picture at the bottom";
        EXPECT_LE(rect.Max().x, picture.x + 0.5f) << where << " leaves the picture on the right";
        EXPECT_LE(rect.Max().y, picture.y + 0.5f) << where << " leaves the picture at the top";
        for (const SceneObject* box = o.GetParent(); box; box = box->GetParent()) {
            const Image* backing = box->GetComponent<Image>();
            if (!backing || !backing->IsLive()) continue;
            const Rect b = UiRect::ScreenRectOf(*box);
            const glm::vec2 centre = rect.Center();
            const glm::vec2 half(std::min(float(drawn.width), rect.size.x) * 0.5f,
                                 std::min(float(drawn.height), rect.size.y) * 0.5f);
            EXPECT_TRUE(centre.x - half.x >= b.min.x - 1.0f && centre.x + half.x <= b.Max().x + 1.0f &&
                        centre.y - half.y >= b.min.y - 1.0f && centre.y + half.y <= b.Max().y + 1.0f)
                << where << " runs out of its box " << box->GetPath();
            break;
        }
    });
    EXPECT_GT(checked, 0) << screen << " shows no label";
}

}  // namespace cw::test
