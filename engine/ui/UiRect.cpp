#include "engine/ui/UiRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace cw {

// Designer fields: anchorMin ([0.5, 0.5]), anchorMax ([0.5, 0.5]), pivot ([0.5, 0.5]),
// anchoredPosition ([0, 0]), sizeDelta ([100, 100]).
void UiRect::Register(TypeBuilder<UiRect>& t) {
    t.Field("anchorMin", &UiRect::anchorMin, FieldMode::Designer);
    t.Field("anchorMax", &UiRect::anchorMax, FieldMode::Designer);
    t.Field("pivot", &UiRect::pivot, FieldMode::Designer);
    t.Field("anchoredPosition", &UiRect::anchoredPosition, FieldMode::Designer);
    t.Field("sizeDelta", &UiRect::sizeDelta, FieldMode::Designer);
}
CW_REGISTER_TYPE(UiRect)

Rect UiRect::LayoutIn(const Rect& parent, float scale) const {
    const glm::vec2 lo = parent.min + anchorMin * parent.size;
    const glm::vec2 hi = parent.min + anchorMax * parent.size;
    const glm::vec2 size = (hi - lo) + sizeDelta * scale;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * scale;
    return Rect{pivotAt - size * pivot, size};
}

Rect UiRect::GetScreenRect() const { return ScreenRectOf(GetSceneObject()); }

Canvas* UiRect::RootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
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
    const glm::vec2 offsetMax = GetOffsetMax();
    sizeDelta = offsetMax - value;
    anchoredPosition = value + sizeDelta * pivot;
}

void UiRect::SetOffsetMax(const glm::vec2& value) {
    const glm::vec2 offsetMin = GetOffsetMin();
    sizeDelta = value - offsetMin;
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

}  // namespace cw
