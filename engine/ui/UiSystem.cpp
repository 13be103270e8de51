#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace cw {

namespace {

constexpr glm::vec2 kDefaultScreen{1280.0f, 720.0f};

struct PointerState {
    glm::vec2 screen = kDefaultScreen;
    Ref<Selectable> pressed;
    Ref<Selectable> selected;
};

PointerState& State() {
    static PointerState state;
    return state;
}

// The root canvases of the current World, back to front: by sort order, then enable order.
std::vector<Canvas*> RootCanvasesBackToFront() {
    std::vector<Canvas*> roots;
    World* world = World::TryCurrent();
    if (!world) return roots;
    const std::vector<Scene*> scenes = world->GetScenes();
    for (Canvas* c : Canvas::GetEnabledCanvases()) {
        if (!c->IsRootCanvas()) continue;
        // Another World may be alive too (tests): only this one's canvases count.
        if (std::find(scenes.begin(), scenes.end(), c->GetGameObject().GetScene()) == scenes.end()) continue;
        roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

// What one object contributes to layout and picking, gathered in one pass over its components.
struct NodeParts {
    const RectTransform* rect = nullptr;
    bool blocksRaycasts = true;
    float alpha = 1.0f;
};

NodeParts PartsOf(const GameObject& o) {
    // By registered type rather than dynamic_cast: this runs for every element on every event.
    static const TypeInfo* const rectType = TypeInfoOf<RectTransform>();
    static const TypeInfo* const groupType = TypeInfoOf<CanvasGroup>();
    NodeParts parts;
    for (const auto& c : o.GetAllComponents()) {
        const TypeInfo* type = &c->GetType();
        if (type == rectType) {
            if (!parts.rect && !c->IsDestroyed()) parts.rect = static_cast<const RectTransform*>(c.get());
        } else if (type == groupType) {
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            if (g->IsDestroyed() || !g->IsEnabled()) continue;
            parts.blocksRaycasts = parts.blocksRaycasts && g->blocksRaycasts;
            parts.alpha *= g->alpha;
        }
    }
    return parts;
}

bool IsPickable(const GameObject& o, const glm::vec2& point, const Rect& rect) {
    if (!rect.Contains(point)) return false;
    for (const auto& c : o.GetAllComponents())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && !g->IsDestroyed() && g->IsEnabled() && g->raycastTarget)
            return true;
    return false;
}

// Reverse draw order: later children first, each before its parent; the first hit is topmost.
GameObject* HitNode(GameObject& o, const Rect& parentRect, float scale, const glm::vec2& point, bool isCanvasRoot) {
    if (!o.IsActiveInHierarchy()) return nullptr;
    const NodeParts parts = PartsOf(o);
    if (!parts.blocksRaycasts) return nullptr;
    const Rect rect = isCanvasRoot || !parts.rect ? parentRect : parts.rect->LayoutIn(parentRect, scale);
    const auto& children = o.GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = HitNode(**it, rect, scale, point, false)) return hit;
    return IsPickable(o, point, rect) ? &o : nullptr;
}

void DrawNode(GameObject& o, const Rect& parentRect, float scale, float alpha, bool isCanvasRoot,
              const std::function<void(Graphic&, const Rect&, float)>& visit) {
    if (!o.IsActiveInHierarchy()) return;
    const NodeParts parts = PartsOf(o);
    const Rect rect = isCanvasRoot || !parts.rect ? parentRect : parts.rect->LayoutIn(parentRect, scale);
    alpha *= parts.alpha;
    for (const auto& c : o.GetAllComponents())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->IsDestroyed() && g->IsEnabled()) visit(*g, rect, alpha);
    for (const auto& child : o.GetChildren()) DrawNode(*child, rect, scale, alpha, false, visit);
}

}  // namespace

// --- screen ----------------------------------------------------------------------------------

void UiSystem::SetScreenSize(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        Log::Warning("UiSystem::SetScreenSize: ignoring a screen of " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    State().screen = {width, height};
}

glm::vec2 UiSystem::GetScreenSize() { return State().screen; }

// --- layout and order ------------------------------------------------------------------------

GameObject* UiSystem::HitTest(const glm::vec2& screenPoint) {
    const auto canvases = RootCanvasesBackToFront();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (GameObject* hit = HitNode(c->GetGameObject(), c->GetScreenRect(), c->GetScaleFactor(), screenPoint, true))
            return hit;
    }
    return nullptr;
}

void UiSystem::ForEachGraphicInDrawOrder(const std::function<void(Graphic&, const Rect&, float alpha)>& visit) {
    for (Canvas* c : RootCanvasesBackToFront())
        DrawNode(c->GetGameObject(), c->GetScreenRect(), c->GetScaleFactor(), 1.0f, true, visit);
}

Selectable* UiSystem::HandlerOf(const GameObject& element) {
    for (const GameObject* o = &element; o; o = o->GetParent())
        for (const auto& c : o->GetAllComponents())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && !s->IsDestroyed() && s->IsActiveAndEnabled()) return s;
    return nullptr;
}

// --- a person's pointer ----------------------------------------------------------------------

void UiSystem::Select(Selectable* widget) {
    PointerState& s = State();
    Selectable* previous = s.selected.Get();
    s.selected.Reset(widget);
    // After the switch: the deselected widget's handlers may click or select something else.
    if (previous && previous != widget) previous->OnDeselect();
}

void UiSystem::PointerDown(const glm::vec2& screenPoint) {
    PointerState& s = State();
    if (Selectable* stale = s.pressed.Get()) stale->pressed = false;
    s.pressed.Reset();
    GameObject* hit = HitTest(screenPoint);
    Selectable* widget = hit ? HandlerOf(*hit) : nullptr;
    if (!widget || !widget->IsInteractable()) {
        Select(nullptr);
        return;
    }
    Select(widget);
    s.pressed.Reset(widget);
    widget->pressed = true;
    widget->OnPointerDown(screenPoint);
}

void UiSystem::PointerMove(const glm::vec2& screenPoint) {
    if (Selectable* widget = State().pressed.Get(); widget && widget->IsInteractable()) widget->OnDrag(screenPoint);
}

void UiSystem::PointerUp(const glm::vec2& screenPoint) {
    PointerState& s = State();
    Selectable* widget = s.pressed.Get();
    s.pressed.Reset();
    if (!widget) return;
    widget->pressed = false;
    if (!widget->IsInteractable()) return;
    widget->OnPointerUp(screenPoint);
    // The widget may have been destroyed by its own handlers; the hit test sees only live ones.
    GameObject* hit = HitTest(screenPoint);
    if (hit && HandlerOf(*hit) == widget) widget->OnPointerClick();
}

void UiSystem::TextInput(const std::string& typed) {
    if (auto* field = dynamic_cast<InputField*>(GetSelected()); field && field->IsEditing()) field->TypeText(typed);
}

void UiSystem::Backspace() {
    if (auto* field = dynamic_cast<InputField*>(GetSelected()); field && field->IsEditing()) field->Backspace();
}

void UiSystem::Submit() {
    if (auto* field = dynamic_cast<InputField*>(GetSelected()); field && field->IsEditing()) {
        Select(nullptr);
        field->EndEdit();  // OnDeselect has ended it already, unless the field is no longer interactable
    }
}

Selectable* UiSystem::GetSelected() { return State().selected.Get(); }

// --- the scenario runner's verbs ---------------------------------------------------------------

bool UiSystem::Click(GameObject& element) {
    if (!element.IsActiveInHierarchy()) return false;
    Selectable* widget = HandlerOf(element);
    if (!widget || !widget->IsInteractable()) return false;
    const Ref<Selectable> keep(widget);
    Select(widget);
    return keep && widget->OnPointerClick();
}

bool UiSystem::TypeInto(GameObject& element, const std::string& text) {
    if (!element.IsActiveInHierarchy()) return false;
    auto* field = dynamic_cast<InputField*>(HandlerOf(element));
    if (!field || !field->IsInteractable()) return false;
    const Ref<Selectable> keep(field);
    Select(field);
    if (!keep) return false;
    field->SelectAll();
    field->TypeText(text);
    if (!keep) return true;
    field->EndEdit();
    if (GetSelected() == field) Select(nullptr);
    return true;
}

std::optional<std::string> UiSystem::DisplayedText(const GameObject& element) {
    if (const auto* field = element.GetComponent<InputField>()) return field->text;
    if (const auto* label = element.GetComponent<Text>()) return label->text;
    return std::nullopt;
}

void UiSystem::Reset() {
    PointerState& s = State();
    if (Selectable* p = s.pressed.Get()) p->pressed = false;
    s = PointerState{};
}

}  // namespace cw
