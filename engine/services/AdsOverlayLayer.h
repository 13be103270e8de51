// The ads stand-in's adverts as a UI layer over every canvas (AdsOverlay lays them out): the
// banners, and over them the full-screen advert, which covers all input while it shows, its
// close box the one thing a press does there. The engine adds it to its world.
#pragma once

#include "engine/ui/UiLayer.h"

namespace cw {

class AdsOverlayLayer : public UiLayer {
public:
    void Draw(UiLayerPainter& painter, glm::vec2 drawingSize) override;
    bool TakePointerDown(glm::vec2 point) override;
    bool CoversInput() const override;

private:
    static void DrawBanners(UiLayerPainter& painter, glm::vec2 drawingSize);
    static void DrawAdvert(UiLayerPainter& painter, glm::vec2 drawingSize);
};

}  // namespace cw
