// Fuzzes the ads settings (ads.json, and the runner's "ads" verb): a bad value must end in one
// std::invalid_argument naming the key; the file reader turns any refusal into the defaults.
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/services/AdsConfig.h"
#include "fuzz/FuzzSupport.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const cw::fuzz::FuzzFolder folder("ads");
    static const bool quiet = (cw::Log::SetEcho(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::json settings = cw::ParseJsonText(text);
        try {
            cw::AdsConfig::FromJson(settings);
            cw::AdsConfig::FromJson(settings, cw::AdsConfig{});
        } catch (const std::invalid_argument&) {
        }
    } catch (const cw::JsonTextError&) {
    }
    std::ofstream(folder.path / "ads.json", std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(size));
    const cw::AdsConfig config = cw::AdsConfig::LoadFromFolder(folder.path);
    (void)config;
    cw::Log::TakeLines();
    return 0;
}
