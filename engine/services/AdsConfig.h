// How the simulated ads network behaves: which adapters start, whether adverts fill, load and show,
// and how long they stay on screen. Read from the data folder's ads.json so a tester can change it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/AdsTypes.h"

namespace cw {

struct AdsAdapterSetting {
    std::string name;
    AdapterState state = AdapterState::Ready;
};

struct AdsConfig {
    // The status map handed to the initialisation callback, in this order.
    std::vector<AdsAdapterSetting> adapters{{"Stand-in", AdapterState::Ready}};
    // "init": "ok" completes initialisation; "never" never reports back.
    bool initCompletes = true;
    // Seconds on the service's clock between a load and its result.
    double loadDelay = 0.1;
    // Without fill every load fails with a no-fill error.
    bool fill = true;
    // "show": "fail" makes every show report failed-to-show.
    bool showSucceeds = true;
    // Seconds an advert stays on screen before it ends as if watched to the end.
    double videoLength = 5.0;
    // What a rewarded advert hands out.
    std::string rewardType = "coins";
    double rewardAmount = 10.0;
    // What each impression reports through the paid events.
    std::string paidCurrencyCode = "USD";
    std::int64_t paidValue = 1000;

    // Keys, all optional: "adapters": [["Name", 1], ...] (1 ready, 0 not ready), "init": "ok"|"never",
    // "load_delay": seconds, "fill": bool, "show": "ok"|"fail", "video_length": seconds,
    // "reward_type", "reward_amount", "paid_currency", "paid_value".
    // Throws std::invalid_argument naming the key when a value is of the wrong kind or unknown.
    static AdsConfig FromJson(const nlohmann::json& json);
    // The same, starting from `base`: the keys `json` leaves out keep base's values.
    static AdsConfig FromJson(const nlohmann::json& json, AdsConfig base);

    // Reads folder/ads.json when it exists; without it, or when it is bad (logged as a warning
    // naming the file), the defaults.
    static AdsConfig LoadFromFolder(const std::filesystem::path& folder);
};

}  // namespace cw
