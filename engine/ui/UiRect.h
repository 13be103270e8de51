// Where a UI element sits inside its parent's rectangle: anchors (fractions of the parent),
// a origin (fraction of itself), and a position and size delta in canvas units.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

namespace cw {

class Canvas;
class SceneObject;

class UiRect : public Component {
public:
    static void Register(TypeBuilder<UiRect>& t);

    // Fractions of the parent's rectangle (0,0 bottom-left .. 1,1 top-right). Equal anchors pin
    // the element to a point; apart, the element stretches with the parent between them.
    glm::vec2 anchorFrom{0.5f, 0.5f};
    glm::vec2 anchorTo{0.5f, 0.5f};
    // The point of the element (fraction of its own size) that offset places.
    glm::vec2 origin{0.5f, 0.5f};
    // The origin's offset from the anchors' reference point, in canvas units.
    glm::vec2 offset{0.0f, 0.0f};
    // The size beyond the anchors' span, in canvas units (the plain size when anchors are equal).
    glm::vec2 sizeOverAnchors{100.0f, 100.0f};

    // --- layout ------------------------------------------------------------------------------
    // This element's rectangle in screen pixels, through the chain of parents up to its canvas.
    Rect GetScreenRect() const;
    // This element laid out in `parent` (screen pixels), with canvas units scaled by `scale`.
    Rect LayoutIn(const Rect& parent, float scale) const;
    // The screen rectangle of any object under a canvas: objects without a UiRect fill
    // their parent. Outside any canvas the screen is the parent and the scale is 1.
    static Rect ScreenRectOf(const SceneObject& object);
    // The root canvas above (or at) `object`; nullptr outside any canvas.
    static Canvas* RootCanvasOf(const SceneObject& object);

    // --- edge offsets (the stretch view designers often think in) -----------------------------
    // Bottom-left and top-right corners relative to the anchors, in canvas units.
    glm::vec2 GetOffsetMin() const { return offset - sizeOverAnchors * origin; }
    glm::vec2 GetOffsetMax() const { return offset + sizeOverAnchors * (glm::vec2(1.0f) - origin); }
    void SetOffsetMin(const glm::vec2& value);
    void SetOffsetMax(const glm::vec2& value);
};

}  // namespace cw
