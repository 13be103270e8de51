// The root of a screen-space UI: lays its tree out over the whole screen, scaled from the
// designer's reference resolution, and orders itself against other canvases by sort order.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <vector>

namespace cw {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::array<const char*, 2> names = {"ConstantPixelSize", "ScaleWithScreenSize"};
};

class Canvas : public Component {
public:
    static void Register(TypeBuilder<Canvas>& t);
    ~Canvas() override;

    // The screen size the layout was designed at; the canvas scales to fit the real one.
    glm::vec2 designSize{1280.0f, 720.0f};
    CanvasScaleMode scaling = CanvasScaleMode::ScaleWithScreenSize;
    // 0 follows the screen's width, 1 its height, between blends them (logarithmically, so
    // doubling one side and halving the other cancels out); never past the scale at which the
    // design's height fills the screen, so a screen wider than the design shows all of it.
    float widthToHeightBalance = 0.5f;
    // The scale used in ConstantPixelSize mode.
    float scale = 1.0f;
    // Higher draws later, so on top (and is hit first).
    int drawOrder = 0;

    // Canvas units to screen pixels at the current screen size (UiSystem::GetScreenSize).
    float GetScaleFactor() const;
    // The whole screen, in pixels.
    Rect GetScreenRect() const;
    // The screen measured in canvas units (the reference resolution when the aspect matches).
    glm::vec2 GetCanvasSize() const;
    // A canvas with no Canvas above it; nested canvases lay out like any element.
    bool IsRootCanvas() const;

    // Every active and enabled canvas of the current World, in the order they were enabled (scene order
    // for a freshly loaded scene). Kept here so the pointer need not search the whole scene.
    static const std::vector<Canvas*>& GetEnabledCanvases() { return EnabledList(); }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    static std::vector<Canvas*>& EnabledList();
    static void Forget(Canvas* canvas);
};

}  // namespace cw
