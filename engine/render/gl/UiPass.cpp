/*
 * Turns the UI's graphics into quads: a single unit square is stretched over each rectangle, and a
 * shader variant chosen by shape and fill colours it. DrawCanvases walks the graphics, DrawGraphic
 * settles colour, size and text, and all of it ends in DrawShape. A frame runs between Begin and
 * End, or between BeginSignature and EndSignature, where the same path hashes the primitives
 * instead of issuing draw calls. Both openings compute the scale from UI points to pixels, which
 * DrawGraphic and the focus outline rely on.
 */
#include "engine/render/gl/UiPass.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/render/gl/ShaderSources.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace cw::gl {
namespace {

// The tints a widget's own graphic takes in its states.
constexpr glm::vec4 kHoverTint{0.96f, 0.96f, 0.96f, 1.0f};
// Tints multiply the graphic's own colour, so a channel of 0.5 becomes 0.39 when pressed.
constexpr glm::vec4 kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// How far a wrapped text may shrink so that no word breaks over two lines.
constexpr float kSmallestWholeWordsScale = 0.85f;

// The result goes to uFillMode, where 0 is also what a shape without a fill sends.
int FillModeOf(FillShape m) {
    switch (m) {
        case FillShape::Horizontal: return 1;
        case FillShape::Vertical: return 2;
        case FillShape::FullCircle: return 3;
    }
    return 0;
}

}  // namespace

// Needs a current GL context, since it creates buffers and compiles programs.
UiPass::UiPass() : quadArray(MakeVertexArray()), quadBuffer(MakeBuffer()) {
    // The order is that of a triangle strip: bottom left, bottom right, top left, top right.
    const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glBindVertexArray(quadArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    // Plain rectangles and text are most of every screen; a driver that cannot build the
    // program says so at once.
    for (const SpriteShape shape : {SpriteShape::Plain, SpriteShape::TextImage}) UseProgramFor(shape, false);
    // Forgets the program the loop left in use, so the next draw binds its own again.
    current = nullptr;
}

ShaderProgram& UiPass::UseProgramFor(SpriteShape shape, bool filled) {
    // Two slots per shape, plain then filled: Arrow is 6, so its filled variant is slot 13. The
    // enum's last value sizes the array, so a new shape added after ThinRing must also move
    // kShapes.
    const std::size_t index = std::size_t(int(shape) * 2 + (filled ? 1 : 0));
    auto& slot = programs[index];
    if (!slot) {
        // The shader sees the enum's numeric value, so reordering SpriteShape changes which shape
        // each number selects.
        std::string defines = "#define SHAPE " + std::to_string(int(shape)) + "\n";
        if (filled) defines += "#define FILL\n";
        slot = std::make_unique<ShaderProgram>("ui", shaders::kUiVertex, shaders::kUiFragment, defines);
    }
    ShaderProgram& program = *slot;
    if (current != &program) {
        program.Use();
        current = &program;
    }
    // Uniforms stay with their program, so the projection is sent once per program and frame. The
    // programs built in the constructor match frame 0 and skip this; the first Begin moves the
    // count to 1, and they get it on their next use.
    if (setUpFor[index] != frameCount) {
        setUpFor[index] = frameCount;
        program.Set("uProjection", projection);
        program.Set("uTexture", 0);
    }
    return program;
}

SpriteLook UiPass::LookOf(const std::string& sprite) {
    struct Named {
        const char* name;
        SpriteLook look;
    };
    static const Named table[] = {
        {"", {SpriteShape::Plain}},
        {"rounded", {SpriteShape::Rounded}},
        {"circle", {SpriteShape::Circle}},
        {"ring", {SpriteShape::Ring}},
        {"scope", {SpriteShape::Scope}},
        {"reticle", {SpriteShape::Reticle}},
        {"lens", {SpriteShape::Lens}},
        {"ring_thin", {SpriteShape::ThinRing}},
        {"arrow", {SpriteShape::Arrow, {1, 0}}},
        {"arrow_right", {SpriteShape::Arrow, {1, 0}}},
        {"arrow_left", {SpriteShape::Arrow, {-1, 0}}},
        {"arrow_up", {SpriteShape::Arrow, {0, 1}}},
        {"arrow_down", {SpriteShape::Arrow, {0, -1}}},
    };
    for (const Named& n : table)
        if (sprite == n.name) return n.look;
    // insert reports true only for a name not met before, which keeps a sprite drawn every frame
    // from filling the log.
    if (unknownSprites.insert(sprite).second)
        Log::Warning("Renderer: no generated sprite named \"" + sprite +
                     "\" (known: rounded, circle, ring, ring_thin, scope, lens, reticle, arrow, arrow_left, arrow_up, arrow_down); drawing a plain rectangle");
    return {};
}

void UiPass::Begin(int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends over; alpha accumulates towards opaque, so read-back pixels stay opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A new number makes every program's stored frame stale, so each takes the new projection on
    // its next use.
    ++frameCount;
    projection = glm::ortho(0.0f, float(width), 0.0f, float(height));
    // Other passes may have bound their own programs since the last frame, so the remembered one
    // can't be relied on.
    current = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quadArray.Get());
    const glm::vec2 screen = UiSystem::GetScreenSize();
    // A drawing 1920 pixels wide over a screen of 960 points gives a scale of 2. The lower bound
    // of 1 avoids dividing by zero before the screen has a size.
    scale = {float(width) / std::max(screen.x, 1.0f), float(height) / std::max(screen.y, 1.0f)};
}

void UiPass::BeginSignature(int width, int height) {
    const glm::vec2 screen = UiSystem::GetScreenSize();
    // The same scale as in Begin, so the rectangles signed are those a drawn frame would use.
    scale = {float(width) / std::max(screen.x, 1.0f), float(height) / std::max(screen.y, 1.0f)};
    signature.emplace();
    // The size is signed too, so a resize changes the value even when no primitive does.
    signature->Add(width);
    signature->Add(height);
}

std::uint64_t UiPass::EndSignature() {
    // Without a BeginSignature before it, the result is 0.
    const std::uint64_t value = signature ? signature->Value() : 0;
    signature.reset();
    return value;
}

void UiPass::End() {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    texts.EndFrame();
}

void UiPass::DrawShape(const Rect& rect, const glm::vec4& colour, SpriteLook look, const std::optional<Fill>& fill, float cornerRadius) {
    // Shapes that would leave no mark are dropped before signing as well, so they can't make a
    // frame look changed.
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f || colour.a <= 0.0f) return;
    if (signature) {
        signature->Add(rect.min);
        signature->Add(rect.size);
        signature->Add(colour);
        signature->Add(look.shape);
        signature->Add(look.direction);
        signature->Add(cornerRadius);
        signature->Add(fill.has_value());
        if (fill) {
            signature->Add(fill->method);
            signature->Add(fill->amount);
            signature->Add(fill->origin);
            signature->Add(fill->clockwise);
        }
        // boundTexture still names the last text when another shape follows, so other shapes sign
        // 0 instead of that leftover.
        signature->Add(look.shape == SpriteShape::TextImage ? boundTexture : GLuint(0));
        return;
    }
    ShaderProgram& program = UseProgramFor(look.shape, fill.has_value());
    program.Set("uRect", glm::vec4(rect.min, rect.size));
    program.Set("uSize", rect.size);
    program.Set("uColor", colour);
    program.Set("uDirection", look.direction);
    // A radius can't exceed half the shorter side: a 100 x 16 box asking for 12 gets 8.
    program.Set("uCorner", std::min(cornerRadius, 0.5f * std::min(rect.size.x, rect.size.y)));
    program.Set("uFillMode", fill ? FillModeOf(fill->method) : 0);
    if (fill) {
        program.Set("uFillAmount", fill->amount);
        program.Set("uFillOrigin", fill->origin);
        program.Set("uFillClockwise", fill->clockwise ? 1 : 0);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

Rect UiPass::DrawText(const std::string& text, const std::string& font, FontStyle style, int pixelSize, const Rect& rect,
                      TextAlign alignment, bool wrap, const glm::vec4& colour) {
    const int horizontal = Text::HorizontalOf(alignment), vertical = Text::VerticalOf(alignment);
    // The string is signed besides its texture, because GL may give a deleted texture's name to a
    // new one.
    if (signature) {
        signature->AddText(text);
        signature->AddText(font);
        signature->Add(style);
        signature->Add(pixelSize);
    }
    // Runs while signing too, so a text is rendered and counted as used even if the frame is then
    // skipped.
    const TextImage& image = texts.Get(text, font, style, pixelSize, wrap ? int(std::floor(rect.size.x)) : 0, horizontal);
    // With no texture the block is 0 wide but one line high, which gives the caret its place and
    // height.
    const glm::vec2 size = image.texture ? glm::vec2(float(image.width), float(image.height)) : glm::vec2(0.0f, float(image.lineHeight));
    glm::vec2 at;
    // 0 is left, 1 centred, anything else right: text 80 wide in a box of 200 starting at 100 is
    // centred at 160.
    at.x = horizontal == 0 ? rect.min.x : horizontal == 1 ? rect.min.x + (rect.size.x - size.x) * 0.5f : rect.Max().x - size.x;
    // y grows upwards, so 0, the top, is measured down from the box's upper edge.
    at.y = vertical == 0 ? rect.Max().y - size.y : vertical == 1 ? rect.min.y + (rect.size.y - size.y) * 0.5f : rect.min.y;
    // Whole pixels keep glyphs as sharp as SDL2_ttf drew them.
    const Rect placed{glm::round(at), size};
    if (image.texture && colour.a > 0.0f) {
        // Must be set before DrawShape, which signs it; the GL binding is needed only when really
        // drawing.
        boundTexture = image.texture;
        if (!signature) glBindTexture(GL_TEXTURE_2D, image.texture);
        DrawShape(placed, colour, {SpriteShape::TextImage});
    }
    return placed;
}

void UiPass::DrawCanvases(const std::optional<glm::vec2>& pointer) {
    // Cleared on every call, so a widget hovered last time leaves no stale pointer behind.
    hovered = nullptr;
    drawnTexts.clear();
    if (pointer)
        if (SceneObject* hit = UiSystem::HitTest(*pointer))
            if (Selectable* s = UiSystem::HandlerOf(*hit)) hovered = s;
    caretText = nullptr;
    // The cast yields null both for no selection and for a widget that is not an input field.
    if (auto* field = dynamic_cast<InputField*>(UiSystem::GetSelected()); field && field->IsEditing()) {
        caretText = field->textComponent.Get();
        using namespace std::chrono;
        const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        // On for 530 ms, then off for 530: 1000 ms falls in period 1, off, and 1100 ms in period
        // 2, on. The caret is an ordinary shape, so each blink also changes the signature.
        caretOn = (ms / 530) % 2 == 0;
    }
    focused = UiSystem::GetFocused();
    UiSystem::ForEachGraphicInDrawOrder([this](Graphic& g, const Rect& r, float alpha) { DrawGraphic(g, r, alpha); });
    // Comes last so that the outline lies over every graphic.
    DrawFocusOutline();
}

// The keyboard or gamepad focus: the hover tint is too faint to see, so an outline marks it.
void UiPass::DrawFocusOutline() {
    const auto* widget = static_cast<const Selectable*>(focused);
    if (!widget) return;
    const Rect r = UiRect::ScreenRectOf(widget->GetSceneObject());
    const Rect p{r.min * scale, r.size * scale};
    // Three points thick, but at least 2 pixels: a scale of 2 gives 6, and a scale of 0.5 gives 2.
    const float w = std::max(2.0f, std::round(3.0f * scale.y));
    const glm::vec4 c{1.0f, 0.82f, 0.25f, 1.0f};
    // The bottom and top bars reach over the corners and the side bars do not, so no corner is
    // covered twice.
    DrawShape({{p.min.x - w, p.min.y - w}, {p.size.x + 2 * w, w}}, c, {});
    DrawShape({{p.min.x - w, p.Max().y}, {p.size.x + 2 * w, w}}, c, {});
    DrawShape({{p.min.x - w, p.min.y}, {w, p.size.y}}, c, {});
    DrawShape({{p.Max().x, p.min.y}, {w, p.size.y}}, c, {});
}

void UiPass::DrawGraphic(Graphic& graphic, const Rect& uiRect, float alpha) {
    Rect rect{uiRect.min * scale, uiRect.size * scale};
    glm::vec4 colour = graphic.color;
    colour.a *= alpha;
    const SceneObject& object = graphic.GetSceneObject();
    // Only a Selectable on the graphic's own object counts; a label on a child object keeps its
    // colour.
    if (const auto* widget = object.GetComponent<Selectable>()) {
        // One tint at most applies: disabled wins over pressed, and pressed over hover or focus.
        if (!widget->IsInteractable()) colour *= kDisabledTint;
        else if (widget->IsPressed()) colour *= kPressedTint;
        else if (widget == hovered || widget == focused) colour *= kHoverTint;
    }

    if (auto* image = dynamic_cast<Image*>(&graphic)) {
        if (image->keepAspect) {
            // The largest centred square: a 200 x 80 box becomes 80 x 80 about the same centre.
            const float side = std::min(rect.size.x, rect.size.y);
            rect = {rect.Center() - glm::vec2(side * 0.5f), glm::vec2(side)};
        }
        std::optional<Fill> fill;
        if (image->type == ImageType::Filled)
            fill = Fill{image->fillShape, image->GetFillAmount(), image->fillStart, image->clockwise};
        const Canvas* canvas = UiRect::RootCanvasOf(object);
        // Layout units to drawing pixels: the canvas's factor, then the vertical scale. Without a
        // canvas the factor is 1.
        const float unit = (canvas ? canvas->GetScaleFactor() : 1.0f) * scale.y;
        DrawShape(rect, colour, LookOf(image->sprite), fill, 12.0f * unit);
        return;
    }
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        const Canvas* canvas = UiRect::RootCanvasOf(object);
        const float unit = (canvas ? canvas->GetScaleFactor() : 1.0f) * scale.y;
        // Font size 24 at a unit of 1.5 gives 36 pixels. With a text scale of 1.25 the fit below
        // starts at 45 and goes no lower than 36.
        const int designPixels = std::max(1, int(std::lround(float(text->fontSize) * unit)));
        int pixels = designPixels;
        if (const float larger = UiSystem::GetTextScale(); larger > 1.0f)
            pixels = texts.FitPixelSize(text->text, text->font, text->fontStyle, designPixels,
                                        int(std::lround(float(text->fontSize) * unit * larger)), rect.size.x, rect.size.y,
                                        text->wrap, Text::HorizontalOf(text->alignment));
        // A layout scaled to another aspect (16:10, 4:3) rounds a box a pixel or two narrower
        // than its word: a little smaller reads better than "10" drawn as "1" over "0". A word far
        // too wide for its box is the layout's fault and stays as it was.
        if (text->wrap)
            pixels = texts.WholeWordsPixelSize(text->text, text->font, text->fontStyle, pixels,
                                               int(std::ceil(float(pixels) * kSmallestWholeWordsScale)),
                                               int(std::floor(rect.size.x)));
        const Rect placed = DrawText(text->text, text->font, text->fontStyle, pixels, rect, text->alignment, text->wrap, colour);
        // Recorded while signing as well, so the list is filled even for a frame that is not
        // drawn.
        drawnTexts.push_back({text, rect, placed, pixels, designPixels});
        if (caretText == text && caretOn) {
            const float width = std::max(1.0f, std::round(1.5f * unit));
            // Stands one pixel right of the placed block and is as tall as it. Its alpha is 1
            // whatever the text's, so it shows even with faded text.
            DrawShape({{placed.Max().x + 1.0f, placed.min.y}, {width, placed.size.y}}, glm::vec4(glm::vec3(colour), 1.0f), {});
        }
    }
}

}  // namespace cw::gl
