/*
 * Keeps one ordered list of shared layers per World and runs drawing, presses and the input check
 * over a copy of it. The copy shares ownership, so a layer removed during a walk stays alive and
 * still gets its turn.
 */
#include "engine/ui/UiLayer.h"

#include "engine/core/World.h"
#include "engine/core/WorldSubsystem.h"

#include <algorithm>
#include <vector>

namespace cw {
namespace {

struct LayerState : WorldSubsystem {
    std::vector<std::shared_ptr<UiLayer>> layers;  // bottom to top
};

LayerState& LayerStack() { return World::Current().GetSubsystem<LayerState>(); }

// A copy: a layer may add or remove layers while it draws or takes a press.
std::vector<std::shared_ptr<UiLayer>> Layers() { return LayerStack().layers; }

}  // namespace

void UiLayers::Add(std::shared_ptr<UiLayer> layer) { Add(World::Current(), std::move(layer)); }

void UiLayers::Add(World& world, std::shared_ptr<UiLayer> layer) {
    auto& layers = world.GetSubsystem<LayerState>().layers;
    // Null is dropped here, so the walks below can call each layer unchecked; a layer already
    // listed keeps its place.
    if (layer && std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(std::move(layer));
}

void UiLayers::Remove(const UiLayer* layer) {
    auto& layers = LayerStack().layers;
    layers.erase(std::remove_if(layers.begin(), layers.end(), [&](const auto& l) { return l.get() == layer; }), layers.end());
}

void UiLayers::Draw(UiLayerPainter& painter, glm::vec2 drawingSize) {
    for (const auto& layer : Layers()) layer->Draw(painter, drawingSize);
}

bool UiLayers::TakePointerDown(glm::vec2 point) {
    const auto layers = Layers();
    // Stops at the first taker: with A, B and C added in that order, a press C takes never reaches
    // B or A.
    return std::any_of(layers.rbegin(), layers.rend(), [&](const auto& l) { return l->TakePointerDown(point); });
}

bool UiLayers::CoversInput() {
    const auto layers = Layers();
    return std::any_of(layers.begin(), layers.end(), [](const auto& l) { return l->CoversInput(); });
}

}  // namespace cw
