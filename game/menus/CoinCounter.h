// The cash a level run pays, counted up on the completion screen: 0, 20, 40, ... one step per
// frame, stopping at the last multiple of 20 that does not pass the total.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace cw {

class CoinCounter : public Component {
public:
    static void Register(TypeBuilder<CoinCounter>& t);

    static constexpr int kStep = 20;

    std::int32_t coinCount = 10;  // the total; read from the level controller before the first frame
    Ref<Text> iterationText;

    // The total the level controller's run pays: its level cash plus the run's extra cash
    // (what GameStateManager::GetTotalCash returns); 0 without a controller.
    static int TotalCashOfRun();

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    std::int32_t currentCount = 0;
};

}  // namespace cw
