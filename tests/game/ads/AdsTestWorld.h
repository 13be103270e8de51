// A bare World driven by the ads stand-in's frame hook, for the ad manager's tests: each world
// has its own stand-in, log and main-thread queue, so each test starts afresh.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/services/AdsConfig.h"
#include "engine/services/AdsFrameHook.h"
#include "engine/services/AdsService.h"
#include "game/ads/AdsManager.h"

namespace cw::test {

// Whether `expected` appear in `lines` in this order (other lines may come between).
inline bool LinesInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    auto at = lines.begin();
    for (const auto& text : expected) {
        at = std::find(at, lines.end(), text);
        if (at == lines.end()) return false;
        ++at;
    }
    return true;
}

class AdsTestWorld : public ::testing::Test {
protected:
    void SetUp() override { Restart({}); }

    // A fresh world whose stand-in starts with `config`.
    void Restart(AdsConfig config) {
        world.reset();
        world = std::make_unique<World>();
        AdsService::Instance().Reset(std::move(config));
        AdsFrameHook::Attach(*world);
    }

    // A manager with the unit ids set before it awakes, as its template has them.
    AdsManager* MakeManager(const std::string& name = "AdsManager") {
        auto object = world->CreateDetached(name);
        auto* manager = object->AddComponent<AdsManager>();
        manager->androidBannerId = "unit-banner";
        manager->androidInterstitialId = "unit-interstitial";
        manager->androidRewardVideoId = "unit-rewarded";
        manager->androidRewardInterstitialId = "unit-rewarded-interstitial";
        world->Attach(std::move(object), nullptr);
        return manager;
    }
    // A manager that has started the service and loaded its interstitial and rewarded video.
    AdsManager* RunningManager() {
        AdsManager* manager = MakeManager();
        Frames(12);
        return manager;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick(1.0 / 60.0);
    }
    // Whole frames of 1/60 s covering `seconds` of real time.
    void Seconds(double seconds) { Frames(int(std::ceil(seconds * 60.0 - 1e-6))); }

    // The log lines since the last call.
    std::vector<std::string> Lines() { return Log::TakeLines(); }
    static long Count(const std::vector<std::string>& lines, const std::string& text) {
        return long(std::count(lines.begin(), lines.end(), text));
    }
    static bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
        return LinesInOrder(lines, expected);
    }
    static long RequestsOf(AdKind kind) {
        const auto requests = AdsService::Instance().Requests();
        return long(std::count_if(requests.begin(), requests.end(), [kind](const auto& r) { return r.kind == kind; }));
    }

    std::unique_ptr<World> world;
};

inline AdsConfig AdaptersConfig(std::vector<AdsAdapterSetting> adapters, bool initCompletes = true) {
    AdsConfig config;
    config.adapters = std::move(adapters);
    config.initCompletes = initCompletes;
    return config;
}

}  // namespace cw::test
