// The scenario runner's verbs for the ads stand-in:
//   {"ads": {...settings of ads.json...}}  changes the settings it names, from now on (it may come
//                                           before "boot"); the others keep their values; value null
//   {"ad": "earn"} / {"ad": "close"}        ends the advert on screen, watched to the end or closed
//                                           early; value: which advert it was, or null for none
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/automation/ScenarioRunner.h"
#include "engine/services/AdsConfig.h"
#include "engine/services/AdsService.h"

namespace cw {
namespace {

const bool kAdsVerbs = [] {
    ScenarioRunner::AddVerb("ads", [](ScenarioRunner&, const Json& step) -> Json {
        AdsConfig config;
        try {
            // One step may switch on a single fault without undoing what earlier steps set.
            config = AdsConfig::FromJson(step["ads"], AdsService::Instance().GetConfig());
        } catch (const std::exception& e) {
            throw RunnerError(e.what());
        }
        // Adverts already made keep going; start-up, loads and shows from now on follow this.
        AdsService::Instance().SetConfig(std::move(config));
        return nullptr;
    });
    ScenarioRunner::AddVerb("ad", [](ScenarioRunner&, const Json& step) -> Json {
        const Json& how = step["ad"];
        if (!how.is_string() || (how != "earn" && how != "close"))
            throw RunnerError("ad takes \"earn\" (watched to the end) or \"close\" (closed early)");
        AdsService& service = AdsService::Instance();
        const std::string ended = service.EndAdvert(how == "earn");
        // Its reports are posted by the time the next frame drains them.
        service.Flush();
        if (ended.empty()) return nullptr;
        return ended;
    });
    return true;
}();

}  // namespace
}  // namespace cw
