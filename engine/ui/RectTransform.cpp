/*
 * Computes screen rectangles on demand from anchors, pivot, position and size. ScreenRectOf
 * gathers the ancestors up to the root canvas, then passes each LayoutIn result down as the next
 * level's parent. Anchors are fractions of the parent, while anchoredPosition and sizeDelta are
 * canvas units that the root's scale turns into pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace cw {

// Designer fields: anchorMin ([0.5, 0.5]), anchorMax ([0.5, 0.5]), pivot ([0.5, 0.5]),
// anchoredPosition ([0, 0]), sizeDelta ([100, 100]).
void RectTransform::Register(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}
CW_REGISTER_TYPE(RectTransform)

Rect RectTransform::LayoutIn(const Rect& parent, float scale) const {
    const glm::vec2 lo = parent.min + anchorMin * parent.size;
    const glm::vec2 hi = parent.min + anchorMax * parent.size;
    // Equal anchors make hi - lo zero, so sizeDelta is the whole size; with anchors apart it adds
    // to the stretched span, and a negative value insets.
    const glm::vec2 size = (hi - lo) + sizeDelta * scale;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * scale;
    // In a 1280x720 parent at the origin, with anchors and pivot 0.5, sizeDelta 100 and scale 2,
    // the size is 200 and min is (540, 260).
    return Rect{pivotAt - size * pivot, size};
}

Rect RectTransform::GetScreenRect() const { return ScreenRectOf(GetGameObject()); }

Canvas* RectTransform::RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->GetParent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Rect RectTransform::ScreenRectOf(const GameObject& object) {
    // Walk up once, then lay out top-down: each rectangle depends on its parent's.
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o; o = o->GetParent()) {
        chain.push_back(o);
        if (const Canvas* c = o->GetComponent<Canvas>()) {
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
        ++first;  // the canvas covers the screen whatever its own RectTransform says
    }
    // An object without a RectTransform hands its parent's rectangle on unchanged.
    for (auto it = first; it != chain.rend(); ++it)
        if (const auto* rt = (*it)->GetComponent<RectTransform>()) rect = rt->LayoutIn(rect, scale);
    return rect;
}

void RectTransform::SetOffsetMin(const glm::vec2& value) {
    // Read before sizeDelta changes, so the opposite edge stays put: offsetMax 50, value -30 and
    // pivot 0.5 give size 80 and position 10.
    const glm::vec2 offsetMax = GetOffsetMax();
    sizeDelta = offsetMax - value;
    anchoredPosition = value + sizeDelta * pivot;
}

void RectTransform::SetOffsetMax(const glm::vec2& value) {
    const glm::vec2 offsetMin = GetOffsetMin();
    sizeDelta = value - offsetMin;
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

}  // namespace cw
