// Watches a health bar that code lowers (a slider changed from code fires none of its own
// bindings) and raises `onEmpty` once when it reaches its minimum: what that means is scene data.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Registry.h"
#include "engine/ui/Slider.h"

namespace cw {

class HealthBarWatch : public Component {
public:
    static void Register(TypeBuilder<HealthBarWatch>& t);

    Ref<Slider> bar;
    Event onEmpty;
    bool emptied = false;  // run time: onEmpty has been raised

    void OnFrame() override;
};

}  // namespace cw
