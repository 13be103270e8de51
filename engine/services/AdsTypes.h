// The plain values that pass between the game and the ads service: requests, errors, rewards,
// adapter states, sizes and positions. They mirror what the phone platform's ads SDK hands over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cw {

// Which format an advert is; also names what is on screen for the test runner.
enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen, AdInspector };

// "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open", "ad_inspector".
std::string_view AdKindName(AdKind kind);
// Rewarded formats hand out a reward when watched to the end.
bool IsRewardedKind(AdKind kind);

// ---- start-up ------------------------------------------------------------------------------

enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
    int latency = 0;  // milliseconds the adapter took to start
};

// What the initialisation callback receives: one entry per mediation adapter, in map order.
struct InitializationStatus {
    std::vector<std::pair<std::string, AdapterStatus>> adapterStatusMap;

    const std::vector<std::pair<std::string, AdapterStatus>>& GetAdapterStatusMap() const { return adapterStatusMap; }
};

enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };

// Applies to every request made after it is set.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

// ---- requests and results ------------------------------------------------------------------

// One advert request; build a fresh one for every load.
struct AdRequest {
    std::vector<std::string> keywords;
    // Set when the player chose less relevant adverts.
    bool nonPersonalizedAds = false;
};

// Why a load, a show or the ad inspector failed.
struct AdError {
    int code = 0;
    std::string domain;
    std::string message;

    const std::string& GetMessage() const { return message; }
    int GetCode() const { return code; }
    // The text form the game writes to its log: "Code: 3, Domain: ..., Message: No fill."
    std::string ToString() const;
};

// The codes the stand-in reports (no fill is 3, as on the phone).
namespace AdErrorCode {
inline constexpr int kInternalError = 0;
inline constexpr int kNoFill = 3;
inline constexpr int kAlreadyShowing = 19;
inline constexpr int kNotReady = 20;
}  // namespace AdErrorCode

struct Reward {
    std::string type;
    double amount = 0.0;
};

// What an impression earned: a currency code and a value in micros of that currency.
struct PaidValue {
    std::string currencyCode;
    std::int64_t value = 0;
};

// ---- placement -----------------------------------------------------------------------------

struct AdSize {
    int width = 320;
    int height = 50;

    // The standard banner, 320 by 50.
    static constexpr AdSize Banner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class ScreenOrientation { Portrait, Landscape };

// ---- what the test runner reads back -------------------------------------------------------

// One load the game asked for.
struct AdRequestRecord {
    AdKind kind = AdKind::Banner;
    std::string adUnitId;
    std::vector<std::string> keywords;
    bool nonPersonalizedAds = false;
    // The request configuration in force when it was made.
    std::vector<std::string> testDeviceIds;
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
};

// A banner coming on screen, leaving it, or going for good.
enum class BannerChange { Shown, Hidden, Destroyed };

struct BannerEventRecord {
    BannerChange change = BannerChange::Shown;
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::TopRight;
};

// One banner that has been loaded at least once and not destroyed.
struct BannerState {
    std::string adUnitId;
    bool loaded = false;
    bool visible = false;
    AdPosition position = AdPosition::TopRight;
    AdSize size;
};

// "top", "bottom", "top_left", "top_right", "bottom_left", "bottom_right", "center".
std::string_view AdPositionName(AdPosition position);
// "shown", "hidden", "destroyed".
std::string_view BannerChangeName(BannerChange change);

}  // namespace cw
