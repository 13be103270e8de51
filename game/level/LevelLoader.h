// Shows the one level of a story scene that the profile asks for (or, in the designer's testing
// mode, the level set here) and reports the level start to analytics.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/RegistryFwd.h"

#include <cstdint>
#include <vector>

namespace cw {

class LevelLoader : public Component {
public:
    static void Register(TypeBuilder<LevelLoader>& t);

    // Entry n - 1 is level n of the scene's story.
    std::vector<Ref<SceneObject>> levels;
    // Designer's testing mode: ignore the profile and show `levelNumber` (1-based).
    bool testingGame = false;
    std::int32_t levelNumber = 1;

    // Hides every level root.
    void OnCreated() override;
    // Shows the chosen level root (its LevelManager then sets the level up) and sends
    // "level_start_1" or "level_start_2" with the stored level number.
    void OnFirstFrame() override;

private:
    // Shows level `number`; a number outside the levels shows level 1 instead, so a bad profile
    // entry never leaves an empty scene. Returns the number shown, 0 when none.
    int ShowLevel(int number, const char* source);
    void SendLevelStartEvent(int story, int storedLevel) const;
};

}  // namespace cw
