/*
 * Paints the layout that AdsOverlay computes and passes presses back to it, keeping no state of
 * its own. Each draw asks afresh for the banners and the advert view, so an advert that has ended
 * is gone from the next draw. Drawing also feeds input: the GetView call in DrawAdvert records the
 * size that later presses are tested at.
 */
#include "engine/services/AdsOverlayLayer.h"

#include "engine/services/AdsOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cw {

void AdsOverlayLayer::Draw(UiLayerPainter& painter, glm::vec2 drawingSize) {
    // Banners go first so that the advert panel covers them; the other order would leave them
    // bright on top of it.
    DrawBanners(painter, drawingSize);
    DrawAdvert(painter, drawingSize);
}

bool AdsOverlayLayer::TakePointerDown(glm::vec2 point) { return AdsOverlay::HandlePointerDown(point); }

// Banners alone do not cover input, so a press that misses them can still reach the game's own
// widgets.
bool AdsOverlayLayer::CoversInput() const { return AdsOverlay::IsVisible(); }

// The stand-in's banners: a light strip with a small "Ad" badge, plainly a test advert.
void AdsOverlayLayer::DrawBanners(UiLayerPainter& p, glm::vec2 drawingSize) {
    for (const AdsOverlay::BannerStrip& banner : AdsOverlay::GetBanners(drawingSize)) {
        const Rect& r = banner.rect;
        const float border = std::max(1.0f, std::round(r.size.y * 0.04f));
        p.Fill(r, {0.55f, 0.58f, 0.62f, 1.0f});
        // The frame is what remains of the darker fill around this smaller one, so the order of
        // the two fills matters. A strip 75 high has a 3-pixel frame.
        p.Fill({r.min + glm::vec2(border), r.size - glm::vec2(2.0f * border)}, {0.96f, 0.96f, 0.93f, 1.0f});
        const float badgeSide = std::round(r.size.y * 0.36f);
        // With y up, the badge hangs from the top edge: in a strip 75 high it is 27 tall and
        // starts 42 above the strip's bottom.
        const Rect badge{{r.min.x + border * 2.0f, r.Max().y - border * 2.0f - badgeSide}, {badgeSide * 1.4f, badgeSide}};
        p.Fill(badge, {0.95f, 0.7f, 0.1f, 1.0f}, badgeSide * 0.2f);
        p.Label("Ad", "DejaVuSans-Bold", FontStyle::Bold, std::max(6, int(badgeSide * 0.7f)), badge, TextAlign::Centre,
                {0.1f, 0.1f, 0.1f, 1});
        // The text box starts one border after the badge and stops one border short of the strip's
        // right edge, so the centred label cannot be centred under the badge.
        const Rect text{{badge.Max().x + border, r.min.y}, {r.Max().x - badge.Max().x - 2.0f * border, r.size.y}};
        p.Label("Test banner advert", "DejaVuSans", FontStyle::Normal, std::max(6, int(r.size.y * 0.34f)), text,
                TextAlign::Centre, {0.15f, 0.17f, 0.2f, 1});
    }
}

void AdsOverlayLayer::DrawAdvert(UiLayerPainter& p, glm::vec2 drawingSize) {
    // Must run even when no advert shows, since it refreshes the size used for banner presses.
    const auto view = AdsOverlay::GetView(drawingSize);
    if (!view) return;
    const float h = drawingSize.y;
    const auto pixels = [h](float fraction) { return std::max(8, int(std::lround(fraction * h))); };
    p.Fill(view->panel, {0.03f, 0.04f, 0.06f, 0.96f});
    const glm::vec2 centre = view->panel.Center();
    // Width sets the card until the drawing is wider than about 1.83 times its height, then the
    // height cap holds: 1280 by 720 gives 768, just under the cap of 792.
    const glm::vec2 cardSize{std::min(view->panel.size.x * 0.6f, h * 1.1f), h * 0.42f};
    const Rect card{centre - cardSize * 0.5f, cardSize};
    p.Fill(card, {0.14f, 0.18f, 0.26f, 1.0f}, h * 0.03f);
    const Rect upper{{card.min.x, card.min.y + card.size.y * 0.5f}, {card.size.x, card.size.y * 0.5f}};
    const Rect lower{card.min, {card.size.x, card.size.y * 0.5f}};
    p.Label(view->title, "DejaVuSans-Bold", FontStyle::Bold, pixels(0.075f), upper, TextAlign::Centre, {1, 1, 1, 1});
    const std::string countdown = "Ends in " + std::to_string(view->secondsLeft) + " s";
    p.Label(countdown, "DejaVuSans", FontStyle::Normal, pixels(0.05f), lower, TextAlign::Centre, {0.85f, 0.88f, 0.95f, 1});
    // This box sits on top of the card, and bottom alignment keeps the caption close to the card's
    // edge.
    p.Label("Advertisement", "DejaVuSans", FontStyle::Normal, pixels(0.03f), {{card.min.x, card.Max().y}, {card.size.x, h * 0.06f}},
            TextAlign::Bottom, {0.6f, 0.65f, 0.75f, 1});
    p.Fill(view->closeBox, {0.92f, 0.92f, 0.94f, 1.0f}, view->closeBox.size.x * 0.2f);
    p.Label("X", "DejaVuSans-Bold", FontStyle::Bold, std::max(8, int(view->closeBox.size.y * 0.6f)), view->closeBox,
            TextAlign::Centre, {0.1f, 0.1f, 0.12f, 1});
}

}  // namespace cw
