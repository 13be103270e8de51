// The path a person walks, if any. Every person template carries a path follower so that a level
// can give any of them a patrol; one left without points stands still and counts as having none.
#pragma once

#include "engine/anim/PathFollower.h"
#include "engine/core/SceneObject.h"

namespace cw {

inline PathFollower* PersonPath(const SceneObject* person) {
    if (!person) return nullptr;
    PathFollower* path = person->GetComponent<PathFollower>();
    return path && !path->points.empty() ? path : nullptr;
}

}  // namespace cw
