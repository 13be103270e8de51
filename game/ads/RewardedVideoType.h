// Why a rewarded video was asked for. Shared by the ad manager and the screens that offer videos;
// the reward itself is routed through the manager's success actions, not through this value.
#pragma once

#include "engine/core/EnumNames.h"

namespace cw {

enum class RewardedVideoType {
    None = 0,
    ForCashLevelSelect = 1,
    ForCashMainMenu = 2,
    ForCashDoubleReward = 3,
    FOrSkipLevel = 4,
    ForGrenade = 5,
    ForHealthKit = 6,
};

template <>
struct EnumNames<RewardedVideoType> {
    static constexpr std::array<const char*, 7> names = {"None", "ForCashLevelSelect", "ForCashMainMenu", "ForCashDoubleReward", "FOrSkipLevel", "ForGrenade", "ForHealthKit"};
};

}  // namespace cw
