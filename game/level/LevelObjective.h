// A level card: the mission number, the typed objective, the experience and the reward of any
// level of the current story. Scene controls call it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/RegistryFwd.h"
#include "engine/ui/Text.h"
#include "game/level/GameData.h"
#include "game/level/TextTyper.h"

#include <memory>

namespace cw {

class LevelObjective : public Component {
public:
    static void Register(TypeBuilder<LevelObjective>& t);

    Ref<Text> missionCounterText;
    Ref<TextTyper> objectiveText;
    Ref<Text> expText;
    Ref<Text> levelCashText;
    std::shared_ptr<GameData> gameData;

    // Fills the card for the level whose 0-based index in the current story is `index`.
    void SetObjectiveIndex(int index);
    void StopTexting();
};

}  // namespace cw
