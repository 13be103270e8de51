/*
 * Turns anchors, origin and offsets into screen rectangles. LayoutIn places one element in its
 * parent's rectangle, and ScreenRectOf repeats that from the root canvas down to the object asked
 * about. The offset setters work backwards, deriving size and offset from a wanted corner.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace cw {

// Designer fields: anchorFrom ([0.5, 0.5]), anchorTo ([0.5, 0.5]), origin ([0.5, 0.5]),
// offset ([0, 0]), sizeOverAnchors ([100, 100]).
void UiRect::Register(TypeBuilder<UiRect>& t) {
    t.Field("anchorFrom", &UiRect::anchorFrom, FieldMode::Designer);
    t.Field("anchorTo", &UiRect::anchorTo, FieldMode::Designer);
    t.Field("origin", &UiRect::origin, FieldMode::Designer);
    t.Field("offset", &UiRect::offset, FieldMode::Designer);
    t.Field("sizeOverAnchors", &UiRect::sizeOverAnchors, FieldMode::Designer);
}
CW_REGISTER_TYPE(UiRect)

Rect UiRect::LayoutIn(const Rect& parent, float scale) const {
    // Along x, a parent from 0 to 800 with anchors 0 and 1, origin 0.5, offset 10, sizeOverAnchors
    // -40 and scale 2 gives size 720 and pivot 420, so the element spans 60 to 780.
    const glm::vec2 lo = parent.min + anchorFrom * parent.size;
    const glm::vec2 hi = parent.min + anchorTo * parent.size;
    const glm::vec2 size = (hi - lo) + sizeOverAnchors * scale;
    const glm::vec2 pivotAt = lo + (hi - lo) * origin + offset * scale;
    return Rect{pivotAt - size * origin, size};
}

Rect UiRect::GetScreenRect() const { return ScreenRectOf(GetSceneObject()); }

Canvas* UiRect::RootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    // Runs to the top without stopping, so the outermost canvas wins over nested ones.
    for (const SceneObject* o = &object; o; o = o->GetParent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Rect UiRect::ScreenRectOf(const SceneObject& object) {
    // Walk up once, then lay out top-down: each rectangle depends on its parent's.
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o; o = o->GetParent()) {
        chain.push_back(o);
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            // A nested canvas does not end the walk; it is laid out like any other element.
            if (c->IsRootCanvas()) {
                canvas = c;
                break;
            }
        }
    }
    Rect rect{{0.0f, 0.0f}, UiSystem::GetScreenSize()};
    float scale = 1.0f;
    auto first = chain.rbegin();
    if (canvas) {
        scale = canvas->GetScaleFactor();
        ++first;  // the canvas covers the screen whatever its own UiRect says
    }
    for (auto it = first; it != chain.rend(); ++it)
        if (const auto* rt = (*it)->GetComponent<UiRect>()) rect = rt->LayoutIn(rect, scale);
    return rect;
}

void UiRect::SetOffsetMin(const glm::vec2& value) {
    // Read before the fields change, since the getter uses both. With offset 0, size 100 and
    // origin 0.5, a value of -70 gives size 120 and offset -10, and the far corner stays at 50.
    const glm::vec2 offsetMax = GetOffsetMax();
    sizeOverAnchors = offsetMax - value;
    offset = value + sizeOverAnchors * origin;
}

void UiRect::SetOffsetMax(const glm::vec2& value) {
    const glm::vec2 offsetMin = GetOffsetMin();
    sizeOverAnchors = value - offsetMin;
    offset = offsetMin + sizeOverAnchors * origin;
}

}  // namespace cw
