// Layers drawn over every canvas by the UI pass and offered the pointer before the canvases: what
// covers the whole game for a while (a full-screen advert) or sits on top of it (a banner).
// A layer draws in drawing points (bottom-left origin, y up) through the painter it is given.
//
// The layers belong to the current World, drawn in the order added (the last on top) and asked
// for presses the other way round. Main thread only.
#pragma once

#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace cw {

class World;

class UiLayerPainter {
public:
    virtual ~UiLayerPainter() = default;
    // A filled rectangle, its corners rounded by `cornerRadius` points when above 0.
    virtual void Fill(const Rect& rect, const glm::vec4& colour, float cornerRadius = 0.0f) = 0;
    virtual void Label(const std::string& text, const std::string& font, FontStyle style, int pixelSize, const Rect& rect,
                       TextAlign alignment, const glm::vec4& colour) = 0;
};

class UiLayer {
public:
    virtual ~UiLayer() = default;
    virtual void Draw(UiLayerPainter& painter, glm::vec2 drawingSize) = 0;
    // A press of the pointer at `point`: true when the layer took it.
    virtual bool TakePointerDown(glm::vec2 point) = 0;
    // While true the layer covers the screen: every input stops at it.
    virtual bool CoversInput() const = 0;
};

class UiLayers {
public:
    // Adding a layer twice keeps one.
    static void Add(std::shared_ptr<UiLayer> layer);
    static void Add(World& world, std::shared_ptr<UiLayer> layer);
    static void Remove(const UiLayer* layer);
    static void Draw(UiLayerPainter& painter, glm::vec2 drawingSize);
    // The topmost layer that takes the press, if any.
    static bool TakePointerDown(glm::vec2 point);
    static bool CoversInput();
};

}  // namespace cw
