// Moves its object along a designer-made path of points at a steady speed on the game clock,
// facing the way it goes (a thug walking a patrol, a civilian crossing a square).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

#include <glm/vec3.hpp>

#include <vector>

namespace cw {

class PathFollower : public Component {
public:
    static void Register(TypeBuilder<PathFollower>& t);

    // --- designer fields ---------------------------------------------------------------------
    // In the space of `reference` (followed as it moves), or world space when it is empty.
    std::vector<glm::vec3> points;
    Ref<SceneObject> reference;
    float speed = 2.0f;  // metres per second of game time
    // At the end: a closed path goes round again, an open one turns back; otherwise it stops.
    bool loop = false;
    bool playOnStart = false;
    // The last point joins back to the first.
    bool closed = false;

    // --- operations --------------------------------------------------------------------------
    // From a standstill at the end (or the first time): from the first point, where the object is
    // placed. After StopFollowing: on from where it stopped.
    void StartFollowing();
    void StopFollowing();
    bool IsFollowing() const { return following; }
    // The index of the point it is heading for; -1 before the first start.
    int GetTargetIndex() const { return target; }
    glm::vec3 GetWorldPoint(int index) const;

    void OnFirstFrame() override;
    void OnFrame() override;

    // Moves `distance` metres along the path (OnFrame does this with speed x game step).
    void Advance(float distance);

private:
    // Picks the point after `target`; false when the path is over.
    bool NextTarget();
    void Face(const glm::vec3& position);

    bool following = false;
    bool placed = false;     // on the path (started at least once and not run out)
    int target = -1;
    int step = 1;            // +1 forward, -1 on the way back of an open looping path
    bool lapClosing = false; // heading back to point 0 along the closing segment
};

}  // namespace cw
