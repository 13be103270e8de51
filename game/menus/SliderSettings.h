// The zoom slider of the play screen: its lower bound follows the gun in use, and it goes back
// to its maximum whenever it is hidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Slider.h"

#include <optional>

namespace cw {

class SliderSettings : public Component {
public:
    static void Register(TypeBuilder<SliderSettings>& t);

    Ref<Slider> slider;

    // Moves the slider to its maximum.
    void Reset();
    // The slider minimum for a gun; nothing (the scene's value stays) for guns past the table.
    static std::optional<float> MinimumForGun(int gunIndex);

    void OnEnabled() override;
    void OnDisabled() override { Reset(); }
};

}  // namespace cw
