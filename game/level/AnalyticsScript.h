// The analytics forwarder: kept across scene loads, it hands the game's custom events (level
// starts, failures, completions) to the platform's analytics service.
#pragma once

#include "engine/core/WorldSlot.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RegistryFwd.h"

#include <map>
#include <string>

namespace cw {

class AnalyticsScript : public Component {
public:
    static void Register(TypeBuilder<AnalyticsScript>& t);

    // The forwarder created last; empty until one exists. Senders skip their event when empty.
    static inline WorldSlot<Ref<AnalyticsScript>> instance;

    // At OnCreated the forwarder claims `instance` (the last created wins); at OnFirstFrame it moves its
    // object out of the scene so that scene loads keep it.
    void OnCreated() override;
    void OnFirstFrame() override;

    // Sends one custom event; the service's answer is not examined.
    void AddAnalyticsEvent(const std::string& EventName, const std::map<std::string, std::string>& dictionary);
};

}  // namespace cw
