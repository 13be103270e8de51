// The desktop stand-in's adverts on screen: while the ads service shows a full-screen advert, a
// dark panel over everything with the advert's kind, the seconds it has left and a close box;
// and every visible banner as a strip at the place and size the game asked for.
// AdsOverlayLayer draws it and takes its presses as a UI layer over every canvas.
//
// Points and rectangles are drawing-size pixels with the origin at the bottom-left and y up,
// the same points the window hands to UiSystem::PointerDown. Main thread only.
#pragma once

#include "engine/services/AdsTypes.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace cw {

class AdsOverlay {
public:
    struct View {
        std::string kind;       // as the service names it: "interstitial", "rewarded", ...
        std::string title;      // as a person reads it: "Interstitial", "Rewarded video", ...
        int secondsLeft = 0;    // whole seconds until the advert ends by itself, rounded up
        Rect panel;             // the whole drawing
        Rect closeBox;          // the "X" in the top-right corner
    };

    struct BannerStrip {
        std::string adUnitId;
        Rect rect;
    };
    // Banner sizes are in points; a point is a unit of the UI's 1280 by 720 reference layout, so a
    // banner keeps its size next to the game's own widgets at every resolution step (the UI scales
    // with the drawing's height).
    static constexpr float kReferenceHeight = 720.0f;

    // An advert of the ads stand-in is on screen (AdsService::Instance().OnScreen() != "").
    static bool IsVisible();
    // True when the advert panel took the press: on the close box it ends the advert before its
    // reward (EndAdvert(false)); anywhere else on the panel the press is swallowed. Without a
    // full-screen advert, a press on a banner clicks it (its page opens over the game). False
    // when the press reached no advert. Laid out at the size of the last GetView (the UI screen size before).
    static bool HandlePointerDown(glm::vec2 renderPoint);

    // The panel laid out at `drawingSize`; nothing while no advert is on screen.
    static std::optional<View> GetView(glm::vec2 drawingSize);
    // The visible, loaded banners laid out at `drawingSize`, oldest first (the newest on top);
    // a banner wider than the drawing is narrowed to it.
    static std::vector<BannerStrip> GetBanners(glm::vec2 drawingSize);
    // Where a banner of `size` points goes at `position` in a drawing of `drawingSize`.
    static Rect PlaceBanner(AdSize size, AdPosition position, glm::vec2 drawingSize);
    // "Interstitial", "Rewarded video", ... for a kind name of the service; the name itself otherwise.
    static std::string TitleOf(const std::string& kind);
};

}  // namespace cw
