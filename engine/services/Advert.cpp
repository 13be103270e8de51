/*
 * Passes an advert's load, show and destroy calls on to the network taken from its service at
 * construction. The link is weak, so each call locks it first and does nothing more once the
 * network is gone.
 */
#include "engine/services/Advert.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/services/AdsNetwork.h"
#include "engine/services/AdsService.h"

namespace cw {

Advert::Advert(AdsService& service, AdKind kind, std::string adUnitId)
    : network(service.Network()), kind(kind), adUnitId(std::move(adUnitId)) {}

std::shared_ptr<Advert> Advert::Self() {
    // Empty when no shared_ptr owns the advert; with asserts compiled out the callers get null and
    // must test for it.
    auto self = weak_from_this().lock();
    assert(self && "create adverts with std::make_shared: the ads service keeps them alive while busy");
    return self;
}

void Advert::RequestLoad(const AdRequest& request) {
    if (IsDestroyed()) return;
    auto net = network.lock();
    auto self = Self();
    if (!net || !self) {
        Log::Warning(std::string("ads: a ") + std::string(AdKindName(kind)) + " advert outlived its ads service");
        return;
    }
    net->Load(self, request);
}

void Advert::RequestShow() {
    if (IsDestroyed()) return;
    auto net = network.lock();
    auto self = Self();
    if (!net || !self) return;
    net->Show(self);
}

void Advert::DestroyAdvert() {
    // The exchange lets one caller through, even when two threads destroy at once.
    if (destroyed.exchange(true)) return;
    loaded = false;
    if (auto net = network.lock()) net->Destroy(*this);
}

}  // namespace cw
