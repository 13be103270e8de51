// The play screen's minimap: the level seen from above around the player, the player's mark in
// the middle pointing up the way the player faces, and a dot for each living person (thugs and
// citizens in their own colours). Persons beyond the range sit on the rim in their direction.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

#include <glm/glm.hpp>

#include <vector>

namespace cw {

class DamageManager;
class Image;
class UiRect;

class MiniMapView : public Component {
public:
    static void Register(TypeBuilder<MiniMapView>& t);

    // Metres of the level from the middle of the map to its rim.
    float range = 80.0f;
    // Size of a person's dot, in canvas units.
    float dotSize = 12.0f;
    glm::vec4 thugColor{0.95f, 0.20f, 0.15f, 1.0f};
    glm::vec4 citizenColor{0.35f, 0.75f, 1.0f, 1.0f};

    void OnFrame() override;

    // Where a person at `target` shows on a map of radius `mapRadius` (canvas units, from the
    // middle) for a player at `player` facing `heading` (radians from +z towards +x): up is the
    // way the player faces, and anything beyond `range` sits on the rim.
    static glm::vec2 MapPoint(const glm::vec3& player, float heading, const glm::vec3& target, float range, float mapRadius);

    // The dots shown now (for tests): one per living person.
    int GetShownDotCount() const;

private:
    void RefreshPersons();
    UiRect* DotAt(std::size_t index);

    std::vector<Ref<DamageManager>> persons;
    std::vector<Ref<UiRect>> dots;
    double nextRefresh = -1.0;
};

}  // namespace cw
