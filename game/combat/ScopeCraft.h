// What the scope shows a marksman under the "Marksman" ballistics: holdover marks below the
// centre, one per range, where the chosen gun's bullet falls to at that range through the
// magnification in use; a range read-out of the distance to what the centre points at; and a
// wind mark where the level's wind carries the bullet at that range, with its drift in words.
// Hidden in Arcade. Sits on the scope object beside ScopeView; its marks are placed each frame
// in canvas units from the centre of `craft` (an object stretched over the scope).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace cw {

class Camera;
class FirstPersonController;
class SniperController;

class ScopeCraft : public Component {
public:
    static void Register(TypeBuilder<ScopeCraft>& t);

    Ref<SceneObject> craft;               // shown under Marksman only; the marks' parent
    std::vector<float> holdRanges;        // metres, one per mark (100, 200, ...)
    std::vector<Ref<UiRect>> holdMarks;   // the marks, in the order of holdRanges
    Ref<Text> rangeText;                  // "87 m", or "- m" when the centre meets nothing
    Ref<UiRect> windMark;                 // where the wind carries the bullet at the read range
    Ref<Text> windText;                   // "WIND 30 km/h: 12 cm"
    float longestRange = 2000.0f;         // metres the read-out reaches

    // Run time: the read-out's range (none when the centre meets nothing within reach).
    std::optional<float> readRange;

    // Where a point at `range` metres straight ahead of `eye`, `drop` below the line of sight
    // and `drift` to its right, shows on the screen, in canvas units from `centre` (a screen
    // pixel) at `scale` pixels per unit.
    static glm::vec2 LensOffset(const Camera& eye, float range, float drop, float drift, const glm::vec2& screenSize,
                                const glm::vec2& centre, float scale);
    static std::string RangeCaption(std::optional<float> range);

    void OnFrame() override;

private:
    Camera* FindEye();

    Ref<FirstPersonController> rig;
    Ref<SniperController> railScope;
};

}  // namespace cw
