// The zoom slider of the play screen: its lower bound follows the gun in use, and it goes back
// to its maximum whenever it is hidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Slider.h"
#include "game/level/GunTable.h"

#include <memory>

#include <optional>

namespace cw {

class SliderSettings : public Component {
public:
    static void Register(TypeBuilder<SliderSettings>& t);

    Ref<Slider> slider;
    std::shared_ptr<GunTable> guns;  // each gun's zoom minimum (data/Guns.json)

    // Moves the slider to its maximum.
    void Reset();
    // The slider minimum for a gun; nothing (the scene's value stays) for a gun the table gives
    // none, or past the table.
    std::optional<float> MinimumForGun(int gunIndex) const;

    void OnEnabled() override;
    void OnDisabled() override { Reset(); }
};

}  // namespace cw
