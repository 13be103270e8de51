#include "game/menus/CoinCounter.h"

#include "game/level/GameStateManager.h"

#include <string>

namespace cw {

// Designer fields: iterationText. Run time: coinCount (10, the run's cash from the level
// controller before the first frame), currentCount (0).
void CoinCounter::Register(TypeBuilder<CoinCounter>& t) {
    t.Field("coinCount", &CoinCounter::coinCount, FieldMode::RunTime);
    t.Field("currentCount", &CoinCounter::currentCount, FieldMode::RunTime);
    t.Field("iterationText", &CoinCounter::iterationText, FieldMode::Designer);
}
CW_REGISTER_TYPE(CoinCounter)

int CoinCounter::TotalCashOfRun() {
    const GameStateManager* controller = GameStateManager::instance.Get();
    if (!controller) return 0;
    // 32-bit signed, as the outcome screen adds it.
    return int(std::int32_t(std::uint32_t(controller->levelCash) + std::uint32_t(controller->cashForCurrentLevel)));
}

void CoinCounter::OnFirstFrame() { coinCount = TotalCashOfRun(); }

void CoinCounter::OnFrame() {
    // With a total of 50 the label gets 0, 20 and 40; the count is then 60 and the method returns
    // early from there on.
    if (currentCount > coinCount) return;
    if (Text* shown = iterationText.Get()) shown->text = std::to_string(currentCount);
    currentCount += kStep;
}

}  // namespace cw
