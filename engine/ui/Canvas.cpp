#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace cw {

// Designer fields: designSize ([1280, 720]), scaling (ScaleWithScreenSize),
// widthToHeightBalance (0.5), scale (1), drawOrder (0).
void Canvas::Register(TypeBuilder<Canvas>& t) {
    t.Field("designSize", &Canvas::designSize, FieldMode::Designer);
    t.Field("scaling", &Canvas::scaling, FieldMode::Designer);
    t.Field("widthToHeightBalance", &Canvas::widthToHeightBalance, FieldMode::Designer);
    t.Field("scale", &Canvas::scale, FieldMode::Designer);
    t.Field("drawOrder", &Canvas::drawOrder, FieldMode::Designer);
}
CW_REGISTER_TYPE(Canvas)

namespace {
// The canvases shown in one world, in the order they were shown.
struct ShownCanvases : WorldSubsystem {
    std::vector<Canvas*> list;
};
}  // namespace

Canvas::~Canvas() {
    // Normally gone already (OnDisabled); never makes a list while its world is going.
    if (World* world = World::TryCurrent())
        if (ShownCanvases* shown = world->FindSubsystem<ShownCanvases>()) std::erase(shown->list, this);
}

std::vector<Canvas*>& Canvas::EnabledList() { return World::Current().GetSubsystem<ShownCanvases>().list; }

void Canvas::OnEnabled() {
    // Removing first prevents a duplicate entry and moves a canvas that is enabled again to the
    // end.
    Forget(this);
    EnabledList().push_back(this);
}

void Canvas::OnDisabled() { Forget(this); }

void Canvas::Forget(Canvas* canvas) {
    std::erase(EnabledList(), canvas);
}

float Canvas::GetScaleFactor() const {
    if (scaling == CanvasScaleMode::ConstantPixelSize) return scale > 0.0f ? scale : 1.0f;
    const glm::vec2 screen = UiSystem::GetScreenSize();
    if (designSize.x <= 0.0f || designSize.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(widthToHeightBalance, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / designSize.x);
    const float logH = std::log2(screen.y / designSize.y);
    // On a screen wider than the design (21:9 for a 16:9 layout) a blend towards the width would
    // make the layout taller than the screen and cut off its top and bottom: the design's height
    // always fits, the extra width is room at the sides.
    return std::exp2(std::min(logW + (logH - logW) * match, logH));
}

Rect Canvas::GetScreenRect() const { return Rect{{0.0f, 0.0f}, UiSystem::GetScreenSize()}; }

glm::vec2 Canvas::GetCanvasSize() const { return UiSystem::GetScreenSize() / GetScaleFactor(); }

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* p = GetSceneObject().GetParent(); p; p = p->GetParent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace cw
