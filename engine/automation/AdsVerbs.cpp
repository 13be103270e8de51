// The scenario runner's verbs for the ads stand-in:
//   {"ads": {...settings of ads.json...}}  changes the settings it names, from now on (it may come
//                                           before "boot"); the others keep their values; value null
//   {"ad": "earn"} / {"ad": "close"}        ends the advert on screen, watched to the end or closed
//                                           early; value: which advert it was, or null for none
//   {"ads_requests": true}                  what the game asked of the stand-in since the last read:
//                                           {"requests": [...], "banners": [...]}, oldest first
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
    ScenarioRunner::AddVerb("ads_requests", [](ScenarioRunner&, const Json& step) -> Json {
        RequireTrue(step, "ads_requests");
        AdsService& service = AdsService::Instance();
        Json requests = Json::array();
        for (const AdRequestRecord& r : service.TakeUnreadRequests()) {
            Json childDirected;  // null: not said
            if (r.tagForChildDirectedTreatment != TagForChildDirectedTreatment::Unspecified)
                childDirected = r.tagForChildDirectedTreatment == TagForChildDirectedTreatment::True;
            requests.push_back({{"kind", AdKindName(r.kind)},
                                {"unit", r.adUnitId},
                                {"keywords", r.keywords},
                                {"test_devices", r.testDeviceIds},
                                {"child_directed", childDirected},
                                {"non_personalized", r.nonPersonalizedAds}});
        }
        Json banners = Json::array();
        for (const BannerEventRecord& b : service.TakeBannerEvents()) {
            banners.push_back({{"event", BannerChangeName(b.change)},
                               {"unit", b.adUnitId},
                               {"size", {b.size.width, b.size.height}},
                               {"position", AdPositionName(b.position)}});
        }
        return Json{{"requests", std::move(requests)}, {"banners", std::move(banners)}};
    });
    return true;
}();

}  // namespace
}  // namespace cw
