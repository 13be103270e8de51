// Something that turns to face one point after another (a searchlight, a camera): each frame it
// turns part of the way toward the point chosen last, so the turn is smooth.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace cw {

class SCLevel01 : public Component {
public:
    static void Register(TypeBuilder<SCLevel01>& t);

    std::vector<Ref<SceneObject>> lookAtObjects;  // the points, in order
    float speed = 10.0f;                          // turning rate factor
    int index = 0;                                // the point faced

    // Face point `x` from now on.
    void NextObject(int x);

    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace cw
