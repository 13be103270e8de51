#include "engine/ui/UiSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldSubsystem.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace cw {

namespace {

constexpr glm::vec2 kDefaultScreen{1280.0f, 720.0f};

// The UI state of one World: its screen size, the press, the selection and the focus.
struct PointerState : WorldSubsystem {
    glm::vec2 screen = kDefaultScreen;
    Ref<Selectable> pressed;
    Ref<Selectable> selected;
    Ref<Selectable> focused;
    std::vector<Ref<Selectable>> focusRequests;  // oldest first
    float textScale = 1.0f;
};

PointerState& State() { return World::Current().GetSubsystem<PointerState>(); }

// The root canvases of the current World, back to front: by sort order, then enable order.
std::vector<Canvas*> RootCanvasesBackToFront() {
    std::vector<Canvas*> roots;
    World* world = World::TryCurrent();
    if (!world) return roots;
    const std::vector<Scene*> scenes = world->GetScenes();
    for (Canvas* c : Canvas::GetEnabledCanvases()) {
        if (!c->IsRootCanvas()) continue;
        // Another World may be alive too (tests): only this one's canvases count.
        if (std::find(scenes.begin(), scenes.end(), c->GetSceneObject().GetScene()) == scenes.end()) continue;
        roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->drawOrder < b->drawOrder; });
    return roots;
}

// What one object contributes to layout and picking, gathered in one pass over its components.
struct NodeParts {
    const UiRect* rect = nullptr;
    bool catchesPointer = true;
    float alpha = 1.0f;
};

NodeParts PartsOf(const SceneObject& o) {
    // By registered type rather than dynamic_cast: this runs for every element on every event.
    static const TypeInfo* const rectType = TypeInfoOf<UiRect>();
    static const TypeInfo* const groupType = TypeInfoOf<UiGroup>();
    NodeParts parts;
    for (const auto& c : o.GetAllComponents()) {
        const TypeInfo* type = &c->GetType();
        if (type == rectType) {
            if (!parts.rect && !c->IsDestroyed()) parts.rect = static_cast<const UiRect*>(c.get());
        } else if (type == groupType) {
            const auto* g = static_cast<const UiGroup*>(c.get());
            if (g->IsDestroyed() || !g->IsEnabled()) continue;
            parts.catchesPointer = parts.catchesPointer && g->catchesPointer;
            parts.alpha *= g->alpha;
        }
    }
    return parts;
}

bool IsPickable(const SceneObject& o, const glm::vec2& point, const Rect& rect) {
    if (!rect.Contains(point)) return false;
    for (const auto& c : o.GetAllComponents())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && !g->IsDestroyed() && g->IsEnabled() && g->catchesPointer)
            return true;
    return false;
}

// Reverse draw order: later children first, each before its parent; the first hit is topmost.
SceneObject* HitNode(SceneObject& o, const Rect& parentRect, float scale, const glm::vec2& point, bool isCanvasRoot) {
    if (!o.IsActiveInScene()) return nullptr;
    const NodeParts parts = PartsOf(o);
    if (!parts.catchesPointer) return nullptr;
    const Rect rect = isCanvasRoot || !parts.rect ? parentRect : parts.rect->LayoutIn(parentRect, scale);
    const auto& children = o.GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (SceneObject* hit = HitNode(**it, rect, scale, point, false)) return hit;
    return IsPickable(o, point, rect) ? &o : nullptr;
}

void DrawNode(SceneObject& o, const Rect& parentRect, float scale, float alpha, bool isCanvasRoot,
              const std::function<void(Graphic&, const Rect&, float)>& visit) {
    if (!o.IsActiveInScene()) return;
    const NodeParts parts = PartsOf(o);
    const Rect rect = isCanvasRoot || !parts.rect ? parentRect : parts.rect->LayoutIn(parentRect, scale);
    alpha *= parts.alpha;
    for (const auto& c : o.GetAllComponents())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->IsDestroyed() && g->IsEnabled()) visit(*g, rect, alpha);
    for (const auto& child : o.GetChildren()) DrawNode(*child, rect, scale, alpha, false, visit);
}


// --- focus -------------------------------------------------------------------------------------

struct FocusCandidate {
    Selectable* widget;
    Rect rect;
};

bool IsGoing(const Selectable& s) {
    return s.IsDestroyed() || s.IsDestroyPending() || s.GetSceneObject().IsDestroyPending();
}

// Whether the pointer pressing the middle of `rect` would land on `widget`: nothing drawn over it
// catches the press first (a dialog's backdrop, a pause screen, a higher canvas).
bool Reachable(const Selectable& widget, const Rect& rect) {
    SceneObject* hit = UiSystem::HitTest(rect.Center());
    return hit && UiSystem::HandlerOf(*hit) == &widget;
}

bool CanTakeFocus(const Selectable& s, const Rect& rect) { return !IsGoing(s) && s.IsInteractable() && Reachable(s, rect); }

// The widgets of one canvas that can take the focus, in draw order; stops at the first when
// `firstOnly` (to learn whether the canvas has any).
void GatherNode(SceneObject& o, const Rect& parentRect, float scale, bool isCanvasRoot, bool firstOnly,
                std::vector<FocusCandidate>& out) {
    if (!o.IsActiveInScene()) return;
    const NodeParts parts = PartsOf(o);
    const Rect rect = isCanvasRoot || !parts.rect ? parentRect : parts.rect->LayoutIn(parentRect, scale);
    for (const auto& c : o.GetAllComponents()) {
        if (firstOnly && !out.empty()) return;
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && CanTakeFocus(*s, rect)) out.push_back({s, rect});
    }
    for (const auto& child : o.GetChildren()) {
        if (firstOnly && !out.empty()) return;
        GatherNode(*child, rect, scale, false, firstOnly, out);
    }
}

std::vector<FocusCandidate> CandidatesOf(Canvas& c, bool firstOnly = false) {
    std::vector<FocusCandidate> out;
    GatherNode(c.GetSceneObject(), c.GetScreenRect(), c.GetScaleFactor(), true, firstOnly, out);
    return out;
}

// The canvas whose widgets take the focus: the topmost one that has any.
Canvas* FocusCanvas() {
    const auto canvases = RootCanvasesBackToFront();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (!CandidatesOf(**it, true).empty()) return *it;
    return nullptr;
}

std::vector<FocusCandidate> FocusCandidates() {
    Canvas* c = FocusCanvas();
    return c ? CandidatesOf(*c) : std::vector<FocusCandidate>{};
}

// Top to bottom in rows, left to right within a row. A row is every element whose middle lies
// within the height of the row's first (highest) element, so slightly uneven rows read as one.
void SortInReadingOrder(std::vector<FocusCandidate>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const FocusCandidate& a, const FocusCandidate& b) { return a.rect.Center().y > b.rect.Center().y; });
    for (std::size_t rowStart = 0; rowStart < list.size();) {
        const Rect& first = list[rowStart].rect;
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < list.size() && list[rowEnd].rect.Center().y >= first.min.y) ++rowEnd;
        std::stable_sort(list.begin() + std::ptrdiff_t(rowStart), list.begin() + std::ptrdiff_t(rowEnd),
                         [](const FocusCandidate& a, const FocusCandidate& b) { return a.rect.Center().x < b.rect.Center().x; });
        rowStart = rowEnd;
    }
}

// How far `r` reaches along the unit direction `d` (its corners projected onto d).
float FarReach(const Rect& r, glm::vec2 d) {
    const glm::vec2 lo = r.min, hi = r.Max();
    return std::max(lo.x * d.x, hi.x * d.x) + std::max(lo.y * d.y, hi.y * d.y);
}

// The steps of a Slider along `direction`: +1 towards its maximum, -1 towards its minimum, 0
// when the move runs across the slider (so it moves the focus instead).
int SliderStepsFor(const Slider& slider, glm::vec2 direction) {
    const bool vertical = slider.direction == SliderDirection::BottomToTop || slider.direction == SliderDirection::TopToBottom;
    const bool reversed = slider.direction == SliderDirection::RightToLeft || slider.direction == SliderDirection::TopToBottom;
    const float along = vertical ? direction.y : direction.x;
    const float across = vertical ? direction.x : direction.y;
    if (std::fabs(along) <= std::fabs(across)) return 0;
    return (along > 0.0f) != reversed ? 1 : -1;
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

void UiSystem::SetTextScale(float scale) {
    if (!(scale >= 1.0f && scale <= 4.0f)) {
        Log::Warning("UiSystem::SetTextScale: ignoring a text scale of " + std::to_string(scale) + " (1 to 4)");
        return;
    }
    State().textScale = scale;
}

float UiSystem::GetTextScale() { return State().textScale; }

// --- layout and order ------------------------------------------------------------------------

SceneObject* UiSystem::HitTest(const glm::vec2& screenPoint) {
    const auto canvases = RootCanvasesBackToFront();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (SceneObject* hit = HitNode(c->GetSceneObject(), c->GetScreenRect(), c->GetScaleFactor(), screenPoint, true))
            return hit;
    }
    return nullptr;
}

void UiSystem::ForEachGraphicInDrawOrder(const std::function<void(Graphic&, const Rect&, float alpha)>& visit) {
    for (Canvas* c : RootCanvasesBackToFront())
        DrawNode(c->GetSceneObject(), c->GetScreenRect(), c->GetScaleFactor(), 1.0f, true, visit);
}

bool UiSystem::IsScreenCovered() {
    const glm::vec2 screen = GetScreenSize();
    // Half a point of slack: layouts that fill the screen meet its edges within rounding.
    constexpr float kSlack = 0.5f;
    bool covered = false;
    ForEachGraphicInDrawOrder([&](Graphic& graphic, const Rect& rect, float alpha) {
        if (covered) return;
        const auto* image = dynamic_cast<const Image*>(&graphic);
        if (!image || !image->sprite.empty() || image->type != ImageType::Simple || graphic.color.a * alpha < 1.0f) return;
        covered = rect.min.x <= kSlack && rect.min.y <= kSlack && rect.Max().x >= screen.x - kSlack &&
                  rect.Max().y >= screen.y - kSlack;
    });
    return covered;
}

Selectable* UiSystem::HandlerOf(const SceneObject& element) {
    for (const SceneObject* o = &element; o; o = o->GetParent())
        for (const auto& c : o->GetAllComponents())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && !s->IsDestroyed() && s->IsLive()) return s;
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
    SceneObject* hit = HitTest(screenPoint);
    Selectable* widget = hit ? HandlerOf(*hit) : nullptr;
    // The pointer works the UI on its own: the keyboard's focus stays with neither what was
    // pressed nor what a screen asked for before. A press on a screen's backdrop or panel, away
    // from its widgets, works nothing: the focus stays where it was (an end screen's main button
    // keeps it through a stray drag); only a press on nothing of the UI at all lets it go.
    const bool worksNothing = !widget || !widget->IsInteractable();
    if (!worksNothing || !hit) {
        s.focused.Reset();
        s.focusRequests.clear();
    }
    if (worksNothing) {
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
    SceneObject* hit = HitTest(screenPoint);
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
        field->Confirm();  // OnDeselect has ended the edit already, unless the field is no longer interactable
    }
}

void UiSystem::EndTextEdit() {
    if (IsEditingText()) Select(nullptr);
}

Selectable* UiSystem::GetSelected() { return State().selected.Get(); }

bool UiSystem::IsEditingText() {
    const auto* field = dynamic_cast<InputField*>(GetSelected());
    return field && field->IsEditing();
}

// --- keyboard and gamepad focus ----------------------------------------------------------------

void UiSystem::RequestFocus(Selectable* widget) {
    if (!widget) return;
    auto& requests = State().focusRequests;
    std::erase_if(requests, [widget](const Ref<Selectable>& r) { return !r || r.Get() == widget; });
    requests.emplace_back(widget);
}

void UiSystem::TakePendingFocus() {
    PointerState& s = State();
    if (s.focusRequests.empty()) return;
    // Hidden or gone: the screen closed before its button could take the focus.
    std::erase_if(s.focusRequests, [](const Ref<Selectable>& r) { return !r || IsGoing(*r) || !r->IsLive(); });
    if (s.focusRequests.empty()) return;
    const std::vector<FocusCandidate> candidates = FocusCandidates();
    for (auto it = s.focusRequests.rbegin(); it != s.focusRequests.rend(); ++it) {
        Selectable* wanted = it->Get();
        const bool can = std::any_of(candidates.begin(), candidates.end(), [wanted](const FocusCandidate& c) { return c.widget == wanted; });
        if (!can) continue;
        s.focusRequests.erase(std::next(it).base());
        SetFocusTo(wanted);
        return;
    }
}

Selectable* UiSystem::GetFocused() {
    TakePendingFocus();
    PointerState& s = State();
    Selectable* f = s.focused.Get();
    if (!f) return nullptr;
    // Checked on every use: scenes hide, disable and destroy widgets without telling the UI.
    bool keeps = CanTakeFocus(*f, UiRect::ScreenRectOf(f->GetSceneObject()));
    if (keeps) {
        Canvas* own = UiRect::RootCanvasOf(f->GetSceneObject());
        keeps = own && FocusCanvas() == own;
    }
    if (!keeps) {
        s.focused.Reset();
        // A screen's main button covered for a moment (an overlay counting down over the pause
        // screen) takes the focus back once it is uncovered.
        if (const auto* button = dynamic_cast<const Button*>(f); button && button->primary && !IsGoing(*f) && f->IsLive())
            RequestFocus(f);
        return nullptr;
    }
    return f;
}

void UiSystem::SetFocusTo(Selectable* widget) {
    PointerState& s = State();
    s.focused.Reset(widget);
    // Leaving a field ends its edit, as pressing elsewhere does.
    if (Selectable* selected = s.selected.Get(); selected && selected != widget) Select(nullptr);
}

bool UiSystem::Focus(Selectable* widget) {
    if (!widget) {
        ClearFocus();
        return true;
    }
    for (const FocusCandidate& c : FocusCandidates())
        if (c.widget == widget) {
            SetFocusTo(widget);
            return true;
        }
    return false;
}

void UiSystem::ClearFocus() {
    State().focused.Reset();
    State().focusRequests.clear();
}

bool UiSystem::MoveFocus(glm::vec2 direction) {
    if (!(glm::length(direction) > 0.0f)) return false;
    const glm::vec2 d = glm::normalize(direction);
    Selectable* from = GetFocused();
    if (auto* slider = dynamic_cast<Slider*>(from)) {
        if (const int steps = SliderStepsFor(*slider, d)) {
            const float step = slider->wholeSteps ? 1.0f : 0.1f * std::fabs(slider->maxValue - slider->minValue);
            const float towardsMax = slider->maxValue >= slider->minValue ? 1.0f : -1.0f;
            return slider->SetValueFromInput(slider->GetValue() + float(steps) * towardsMax * step);
        }
    }
    std::vector<FocusCandidate> candidates = FocusCandidates();
    if (candidates.empty()) return false;
    if (!from) {
        SortInReadingOrder(candidates);
        SetFocusTo(candidates.front().widget);
        return true;
    }
    const Rect fromRect = UiRect::ScreenRectOf(from->GetSceneObject());
    const glm::vec2 origin = fromRect.Center();
    const float edge = FarReach(fromRect, d);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const FocusCandidate& c : candidates) {
        if (c.widget == from) continue;
        const glm::vec2 offset = c.rect.Center() - origin;
        // Beyond the focused widget's edge: the buttons of the same column are not "to the right".
        if (glm::dot(c.rect.Center(), d) <= edge) continue;
        const float along = glm::dot(offset, d);
        const float across = std::fabs(offset.x * d.y - offset.y * d.x);
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = c.widget;
        }
    }
    if (!best) return false;
    SetFocusTo(best);
    return true;
}

bool UiSystem::FocusNext(bool backwards) {
    std::vector<FocusCandidate> candidates = FocusCandidates();
    if (candidates.empty()) return false;
    SortInReadingOrder(candidates);
    const Selectable* from = GetFocused();
    const auto at = std::find_if(candidates.begin(), candidates.end(), [from](const FocusCandidate& c) { return c.widget == from; });
    const std::ptrdiff_t n = std::ptrdiff_t(candidates.size());
    std::ptrdiff_t next = 0;
    if (at == candidates.end()) next = backwards ? n - 1 : 0;
    else next = ((at - candidates.begin()) + (backwards ? n - 1 : 1)) % n;
    Selectable* target = candidates[std::size_t(next)].widget;
    if (target == from) return false;
    SetFocusTo(target);
    return true;
}

bool UiSystem::ActivateFocused() {
    Selectable* f = GetFocused();
    return f && Press(*f);
}

bool UiSystem::Back() {
    std::vector<FocusCandidate> candidates = FocusCandidates();
    SortInReadingOrder(candidates);
    for (const FocusCandidate& c : candidates)
        if (auto* button = dynamic_cast<Button*>(c.widget); button && button->cancel) return Press(*button);
    return false;
}

bool UiSystem::Press(Selectable& widget) {
    const Ref<Selectable> keep(&widget);
    Select(&widget);
    return keep && widget.OnPointerClick();
}

// --- the scenario runner's verbs ---------------------------------------------------------------

bool UiSystem::Click(SceneObject& element) {
    if (!element.IsActiveInScene()) return false;
    Selectable* widget = HandlerOf(element);
    if (!widget || !widget->IsInteractable()) return false;
    // Found by path, pressed as a person would: a dialog, backdrop or higher canvas over it
    // takes the press first, as it does for the focus.
    if (!Reachable(*widget, UiRect::ScreenRectOf(element))) return false;
    return Press(*widget);
}

bool UiSystem::TypeInto(SceneObject& element, const std::string& text, std::string* whyNot) {
    const auto refuse = [&](const std::string& why) {
        if (whyNot) *whyNot = why;
        else Log::Warning("UiSystem::TypeInto '" + element.GetPath() + "': " + why);
        return false;
    };
    if (!element.IsActiveInScene()) return refuse("not active in the hierarchy");
    auto* field = dynamic_cast<InputField*>(HandlerOf(element));
    if (!field) return refuse("no one-line input there");
    if (!field->IsInteractable()) return refuse("the input is not interactable");
    if (!Reachable(*field, UiRect::ScreenRectOf(element)))
        return refuse("the input is covered or takes no pointer: a press at its centre lands elsewhere");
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

std::optional<std::string> UiSystem::DisplayedText(const SceneObject& element) {
    if (const auto* field = element.GetComponent<InputField>()) return field->text;
    if (const auto* label = element.GetComponent<Text>()) return label->text;
    return std::nullopt;
}

}  // namespace cw
