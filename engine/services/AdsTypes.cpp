/*
 * Turns advert kinds, positions and banner changes into fixed lowercase words, and an error into
 * one line of text. The names are views of string literals, so they stay valid for the whole run
 * and callers need not copy them.
 */
#include "engine/services/AdsTypes.h"

namespace cw {

std::string_view AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
        case AdKind::RewardedInterstitial: return "rewarded_interstitial";
        case AdKind::AppOpen: return "app_open";
        case AdKind::AdInspector: return "ad_inspector";
    }
    // Reached only by a value cast from outside the enumerators. An enumerator added without its
    // own case would also end here and be reported as an empty name.
    return "";
}

std::string_view AdPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "top_left";
        case AdPosition::TopRight: return "top_right";
        case AdPosition::BottomLeft: return "bottom_left";
        case AdPosition::BottomRight: return "bottom_right";
        case AdPosition::Center: return "center";
    }
    return "";
}

std::string_view BannerChangeName(BannerChange change) {
    switch (change) {
        case BannerChange::Shown: return "shown";
        case BannerChange::Hidden: return "hidden";
        case BannerChange::Destroyed: return "destroyed";
    }
    return "";
}

bool IsRewardedKind(AdKind kind) { return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial; }

std::string AdError::ToString() const {
    // Empty parts keep their labels: a default error gives "Code: 0, Domain: , Message: ".
    return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

}  // namespace cw
