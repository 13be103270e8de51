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
    return "";
}

bool IsRewardedKind(AdKind kind) { return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial; }

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

}  // namespace cw
