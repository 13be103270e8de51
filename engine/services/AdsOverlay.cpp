#include "engine/services/AdsOverlay.h"

#include "engine/core/World.h"
#include "engine/services/AdsService.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace cw {
namespace {

// The drawing size the overlay last laid itself out for (pointer presses arrive in it).
struct Tracking : WorldSubsystem {
    std::optional<glm::vec2> drawingSize;
};

Tracking& State() { return World::Current().GetSubsystem<Tracking>(); }

// At 1280 by 720 the side is 54 and the margin 22 (21.6 rounded), so the box starts at (1204,
// 644). Below a height of about 373 the 28-pixel floor takes over.
Rect CloseBoxAt(glm::vec2 size) {
    const float side = std::round(std::max(28.0f, 0.075f * size.y));
    const float margin = std::round(0.03f * size.y);
    return {{size.x - margin - side, size.y - margin - side}, {side, side}};
}

}  // namespace

bool AdsOverlay::IsVisible() { return !AdsService::Instance().OnScreen().empty(); }

std::string AdsOverlay::TitleOf(const std::string& kind) {
    if (kind == "interstitial") return "Interstitial";
    if (kind == "rewarded") return "Rewarded video";
    if (kind == "rewarded_interstitial") return "Rewarded interstitial";
    if (kind == "app_open") return "App open advert";
    if (kind == "banner") return "Advertiser's page";
    if (kind == "ad_inspector") return "Ad inspector";
    return kind;
}

std::optional<AdsOverlay::View> AdsOverlay::GetView(glm::vec2 drawingSize) {
    AdsService& ads = AdsService::Instance();
    const std::string kind = ads.OnScreen();
    drawingSize = glm::max(drawingSize, glm::vec2(1.0f));
    // Stored before the early return, so a frame with banners and no advert still records the size
    // its presses are tested at.
    State().drawingSize = drawingSize;
    if (kind.empty()) return std::nullopt;
    const double left = ads.OnScreenSecondsLeft().value_or(0.0);
    View view;
    view.kind = kind;
    view.title = TitleOf(kind);
    // The tiny subtraction stops rounding noise from adding a second: 5.0000000001 shows 5, and
    // 4.2 also shows 5.
    view.secondsLeft = int(std::ceil(left - 1e-9));
    view.panel = {{0.0f, 0.0f}, drawingSize};
    view.closeBox = CloseBoxAt(drawingSize);
    return view;
}

Rect AdsOverlay::PlaceBanner(AdSize size, AdPosition position, glm::vec2 drawingSize) {
    const float point = drawingSize.y / kReferenceHeight;
    // A 1920 by 1080 drawing has 1.5 pixels to a point, so a 320 by 50 banner becomes 480 by 75
    // and TopRight puts it at (1440, 1005).
    glm::vec2 pixels = glm::round(glm::vec2(float(std::max(size.width, 1)), float(std::max(size.height, 1))) * point);
    // Capping the size here keeps room from going negative, which would push the banner past the
    // left or bottom edge.
    pixels = glm::min(pixels, drawingSize);
    const glm::vec2 room = drawingSize - pixels;
    glm::vec2 at{std::round(room.x * 0.5f), std::round(room.y * 0.5f)};  // Center
    switch (position) {
        case AdPosition::Top: at.y = room.y; break;
        case AdPosition::Bottom: at.y = 0.0f; break;
        case AdPosition::TopLeft: at = {0.0f, room.y}; break;
        case AdPosition::TopRight: at = room; break;
        case AdPosition::BottomLeft: at = {0.0f, 0.0f}; break;
        case AdPosition::BottomRight: at = {room.x, 0.0f}; break;
        case AdPosition::Center: break;
    }
    return {at, pixels};
}

std::vector<AdsOverlay::BannerStrip> AdsOverlay::GetBanners(glm::vec2 drawingSize) {
    drawingSize = glm::max(drawingSize, glm::vec2(1.0f));
    std::vector<BannerStrip> out;
    for (const BannerState& b : AdsService::Instance().Banners())
        if (b.loaded && b.visible) out.push_back({b.adUnitId, PlaceBanner(b.size, b.position, drawingSize)});
    return out;
}

bool AdsOverlay::HandlePointerDown(glm::vec2 renderPoint) {
    AdsService& ads = AdsService::Instance();
    if (ads.OnScreen().empty()) {
        const glm::vec2 size = State().drawingSize.value_or(UiSystem::GetScreenSize());
        const auto banners = GetBanners(size);
        // Walked backwards because later strips are drawn over earlier ones: where two overlap,
        // the press goes to the upper one.
        for (auto it = banners.rbegin(); it != banners.rend(); ++it)
            if (it->rect.Contains(renderPoint)) {
                ads.ClickBanner(it->adUnitId);
                return true;
            }
        return false;
    }
    const glm::vec2 size = State().drawingSize.value_or(UiSystem::GetScreenSize());
    const Rect box = CloseBoxAt(size);
    // A little slack around the box: it is small for a finger.
    const float slack = box.size.x * 0.25f;
    // A 54-pixel box gets 13.5 of slack on every side, making the target 81 square.
    const Rect target{box.min - glm::vec2(slack), box.size + glm::vec2(2.0f * slack)};
    if (target.Contains(renderPoint)) ads.EndAdvert(false);
    return true;
}

}  // namespace cw
