// An app-open advert: loaded through Load, which hands over the advert or an error, and shown when
// the player comes back to the application.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/services/LoadedFullScreenAd.h"

namespace cw {

class AppOpenAd : public LoadedFullScreenAd {
    struct LoadKey {
        explicit LoadKey() = default;
    };

public:
    // Exactly one of the two is set.
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error)>;

    // onLoaded runs on the worker thread.
    static void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback onLoaded, AdsService& service = AdsService::Instance());

    void Show() { RequestShow(); }
    ScreenOrientation GetOrientation() const { return orientation; }

    AppOpenAd(LoadKey, AdsService& service, std::string adUnitId, ScreenOrientation orientation, LoadCallback onLoaded);

private:
    void OnLoadFinished(const std::optional<AdError>& error) override;

    const ScreenOrientation orientation;
    std::mutex mutex;
    LoadCallback onLoaded;
};

}  // namespace cw
