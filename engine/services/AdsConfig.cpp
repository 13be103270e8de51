/*
 * Turns a JSON object of ad settings into an AdsConfig, replacing in a starting config only the
 * settings the object names. FromJson walks the keys and passes nearly all of them to small
 * readers that check type and range; a bad value or an unknown key throws, so a misspelt setting
 * is not silently ignored. LoadFromFolder wraps this for start-up and turns such a throw into a
 * logged warning and the default settings.
 */
#include "engine/services/AdsConfig.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/MessageText.h"
#include "engine/core/TextFile.h"

#include <cstdint>

namespace cw {
namespace {

constexpr std::size_t kMaxSettingsBytes = 1 << 20;

// Escapes control characters because both the key and the quoted value can come straight from the
// file. It never returns, which is why ReadChoice can end on it without a return value.
[[noreturn]] void Refuse(const std::string& key, const std::string& why) {
    throw std::invalid_argument(EscapeControls("\"" + key + "\": " + why));
}

double ReadSeconds(const nlohmann::json& json, const std::string& key) {
    const auto& value = json.at(key);
    if (!value.is_number()) Refuse(key, "expected a number of seconds");
    const double seconds = value.get<double>();
    // Negated so that NaN, which fails every comparison, is refused too; `seconds < 0.0` would let
    // it through. Zero is accepted.
    if (!(seconds >= 0.0)) Refuse(key, "must not be negative");
    return seconds;
}

bool ReadBool(const nlohmann::json& json, const std::string& key) {
    const auto& value = json.at(key);
    if (!value.is_boolean()) Refuse(key, "expected true or false");
    return value.get<bool>();
}

std::string ReadString(const nlohmann::json& json, const std::string& key) {
    const auto& value = json.at(key);
    if (!value.is_string()) Refuse(key, "expected a text");
    return value.get<std::string>();
}

// Reads a two-way choice such as "ok"/"never"; true for the first.
bool ReadChoice(const nlohmann::json& json, const std::string& key, const char* yes, const char* no) {
    const std::string text = ReadString(json, key);
    if (text == yes) return true;
    if (text == no) return false;
    Refuse(key, std::string("expected \"") + yes + "\" or \"" + no + "\", got \"" + text + "\"");
}

std::vector<AdsAdapterSetting> ReadAdapters(const nlohmann::json& json) {
    const auto& list = json.at("adapters");
    if (!list.is_array()) Refuse("adapters", "expected a list of [name, state] pairs");
    std::vector<AdsAdapterSetting> adapters;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        const std::string where = "adapters[" + std::to_string(i) + "]";
        // The size test must come before the element tests, since indexing a const JSON array past
        // its end is undefined.
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_number_integer())
            Refuse(where, "expected [name, state]");
        // Compared as written: a wide number must not wrap to 0 or 1.
        const bool ready = entry[1] == 1;
        if (!ready && entry[1] != 0)
            Refuse(where, "state must be 0 (not ready) or 1 (ready), got " + Excerpt(entry[1]));
        adapters.push_back({entry[0].get<std::string>(), ready ? AdapterState::Ready : AdapterState::NotReady});
    }
    return adapters;
}

}  // namespace

AdsConfig AdsConfig::FromJson(const nlohmann::json& json) { return FromJson(json, AdsConfig{}); }

// `config` is the caller's base, taken by value: {"load_delay": 2} changes loadDelay alone, and a
// throw halfway leaves the caller's own object untouched.
AdsConfig AdsConfig::FromJson(const nlohmann::json& json, AdsConfig config) {
    if (!json.is_object()) throw std::invalid_argument("expected an object of settings");
    for (const auto& [key, value] : json.items()) {
        // The list replaces the base's adapters whole; the two are not merged.
        if (key == "adapters") config.adapters = ReadAdapters(json);
        else if (key == "init") config.initCompletes = ReadChoice(json, key, "ok", "never");
        else if (key == "load_delay") config.loadDelay = ReadSeconds(json, key);
        else if (key == "fill") config.fill = ReadBool(json, key);
        else if (key == "show") config.showSucceeds = ReadChoice(json, key, "ok", "fail");
        else if (key == "video_length") config.videoLength = ReadSeconds(json, key);
        else if (key == "reward_type") config.rewardType = ReadString(json, key);
        else if (key == "reward_amount") {
            if (!value.is_number()) Refuse(key, "expected a number");
            config.rewardAmount = value.get<double>();
        } else if (key == "paid_currency") config.paidCurrencyCode = ReadString(json, key);
        else if (key == "paid_value") {
            if (!value.is_number_integer()) Refuse(key, "expected a whole number");
            // The parser stores non-negative integers as unsigned, so 9223372036854775808 would
            // pass the check above and then turn negative in the signed read.
            if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
                Refuse(key, "a whole number up to " + std::to_string(INT64_MAX) + ", got " + Excerpt(value));
            config.paidValue = value.get<std::int64_t>();
        } else Refuse(key, "unknown setting");
    }
    return config;
}

AdsConfig AdsConfig::LoadFromFolder(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "ads.json";
    std::error_code ec;
    // With `ec` this call does not throw; a missing file gives the defaults without a warning.
    if (!std::filesystem::exists(file, ec)) return {};
    try {
        // Only a regular file of reasonable size: a FIFO would block start-up for ever.
        const std::string text = ReadTextFile(file, kMaxSettingsBytes);
        return FromJson(ParseJsonText(text));
    } catch (const TextFileError& e) {
        Log::Warning(std::string(e.what()) + "; using the default ads settings");
        return {};
    } catch (const std::exception& e) {
        // The path is put in front here because errors from parsing and FromJson know only the
        // text or the setting, not the file.
        Log::Warning(EscapeControls(file.string()) + ": " + e.what() + "; using the default ads settings");
        return {};
    }
}

}  // namespace cw
