// The 2D part of a frame: every visible graphic of every canvas in draw order (images with their
// generated sprites and fill, text, widget tints, the caret of the field being edited), drawn in
// the drawing size's pixels. Also the primitives the advert overlay is drawn with.
#pragma once

#include "engine/render/DrawnText.h"
#include "engine/render/gl/FrameSignature.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/TextCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace cw::gl {

// The shapes of the generated sprites, drawn analytically so edges stay sharp at any size.
enum class SpriteShape { Plain, Rounded, Circle, Ring, Scope, Reticle, Arrow, TextImage, Lens, ThinRing };

struct SpriteLook {
    SpriteShape shape = SpriteShape::Plain;
    glm::vec2 direction{1.0f, 0.0f};  // arrows
};

struct Fill {
    FillShape method = FillShape::Horizontal;
    float amount = 1.0f;
    int origin = 0;
    bool clockwise = true;
};

class UiPass {
public:
    UiPass();

    // The look of a sprite name; unknown names draw a plain rectangle (reported once).
    SpriteLook LookOf(const std::string& sprite);

    // Sets up drawing into the bound target of `width` x `height` pixels.
    void Begin(int width, int height);
    // Instead of drawing, the primitives that follow (until EndSignature) only add themselves to
    // a signature: what the frame's 2D part would draw, to tell whether it changed.
    void BeginSignature(int width, int height);
    std::uint64_t EndSignature();
    // Ends a frame that was signed but not drawn (its texts stay cached as if drawn).
    void EndSkippedFrame() { texts.EndFrame(); }
    // Every visible graphic of the current World. `pointer`, in UI screen points, is where the
    // mouse hovers (for button highlights), when known.
    void DrawCanvases(const std::optional<glm::vec2>& pointer);
    void End();

    // --- primitives, in drawing-size pixels (origin bottom-left) -----------------------------------
    void DrawShape(const Rect& rect, const glm::vec4& colour, SpriteLook look, const std::optional<Fill>& fill = std::nullopt,
                   float cornerRadius = 0.0f);
    // Returns the rectangle the text block took (its size 0 x line height when the text is empty).
    Rect DrawText(const std::string& text, const std::string& font, FontStyle style, int pixelSize, const Rect& rect,
                  TextAlign alignment, bool wrap, const glm::vec4& colour);

    TextCache& GetTextCache() { return texts; }
    // Every text the last DrawCanvases drew, in draw order.
    const std::vector<DrawnText>& GetDrawnTexts() const { return drawnTexts; }

private:
    void DrawGraphic(Graphic& graphic, const Rect& uiRect, float alpha);
    void DrawFocusOutline();

    // The program of a shape, with or without a fill (Ui.frag's variants), built when first
    // needed; set up for this frame's drawing size and in use.
    ShaderProgram& UseProgramFor(SpriteShape shape, bool filled);

    static constexpr int kShapes = int(SpriteShape::ThinRing) + 1;
    std::array<std::unique_ptr<ShaderProgram>, 2 * kShapes> programs;
    std::array<std::uint64_t, 2 * kShapes> setUpFor{};  // the frame whose projection each holds
    ShaderProgram* current = nullptr;  // in use
    std::uint64_t frameCount = 0;
    glm::mat4 projection{1.0f};
    GlVertexArray quadArray;
    GlBuffer quadBuffer;
    TextCache texts;
    std::unordered_set<std::string> unknownSprites;

    // Per frame.
    glm::vec2 scale{1.0f};  // UI screen points to drawing pixels
    const void* hovered = nullptr;
    const void* focused = nullptr;
    const void* caretText = nullptr;  // the Text of the field being edited
    bool caretOn = false;
    std::optional<FrameSignature> signature;  // set between BeginSignature and EndSignature
    GLuint boundTexture = 0;                   // the text image the next shape shows
    std::vector<DrawnText> drawnTexts;
};

}  // namespace cw::gl
