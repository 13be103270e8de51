/*
 * Walks an object from point to point, spending a distance of speed times game step each frame.
 * StartFollowing either resumes or places the object on point 0; Advance then moves it toward
 * `target` and asks NextTarget for another point at each arrival. When NextTarget has none,
 * `following` and `placed` are both cleared, so a later start begins again from point 0.
 */
#include "engine/anim/PathFollower.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace cw {

// Designer fields: points ([]), reference (none: world space), speed (2 m/s), loop (false),
// playOnStart (false), closed (false).
void PathFollower::Register(TypeBuilder<PathFollower>& t) {
    t.Field("points", &PathFollower::points, FieldMode::Designer);
    t.Field("reference", &PathFollower::reference, FieldMode::Designer);
    t.Field("speed", &PathFollower::speed, FieldMode::Designer);
    t.Field("loop", &PathFollower::loop, FieldMode::Designer);
    t.Field("playOnStart", &PathFollower::playOnStart, FieldMode::Designer);
    t.Field("closed", &PathFollower::closed, FieldMode::Designer);
    t.Handler("StartFollowing", &PathFollower::StartFollowing);
    t.Handler("StopFollowing", &PathFollower::StopFollowing);
}
CW_REGISTER_TYPE(PathFollower)

glm::vec3 PathFollower::GetWorldPoint(int index) const {
    const glm::vec3& p = points.at(std::size_t(index));
    if (SceneObject* r = reference.Get()) return r->GetTransform().ToWorld(p);
    return p;
}

void PathFollower::StartFollowing() {
    if (points.empty()) {
        Warn("StartFollowing with no points; it stays where it is");
        return;
    }
    following = true;
    // Resuming keeps `target`, `step` and `lapClosing`, so direction and lap carry on. If `points`
    // has shrunk below the target, the path restarts instead.
    if (placed && target >= 0 && target < int(points.size())) return;
    placed = true;
    step = 1;
    lapClosing = false;
    target = 0;
    GetTransform().SetPosition(GetWorldPoint(0));
    if (!NextTarget()) {
        following = false;  // a single point: there is nowhere to go
        placed = false;
        return;
    }
    Face(GetWorldPoint(0));
}

void PathFollower::StopFollowing() { following = false; }

void PathFollower::OnFirstFrame() {
    if (playOnStart) StartFollowing();
}

void PathFollower::OnFrame() {
    if (following) Advance(std::max(speed, 0.0f) * Time::DeltaTime());
}

// With three points, an open looping path visits 0, 1, 2, 1, 0, 1. A closed path visits 0, 1, 2,
// 0, then ends there, or goes on to 1 if it loops.
bool PathFollower::NextTarget() {
    const int n = int(points.size());
    if (lapClosing) {  // just came round to point 0
        lapClosing = false;
        if (!loop) return false;
    }
    const int next = target + step;
    if (next >= 0 && next < n) {
        target = next;
        return true;
    }
    if (step > 0 && closed && n > 1) {
        target = 0;
        lapClosing = true;
        return true;
    }
    if (loop && n > 1) {  // open path: turn back
        step = -step;
        target += step;
        return true;
    }
    return false;
}

void PathFollower::Advance(float distance) {
    if (!following || points.empty() || target < 0 || target >= int(points.size())) return;
    Transform& t = GetTransform();
    glm::vec3 position = t.GetPosition();
    // Every point passed costs one pass; a path whose points all coincide would otherwise spin.
    const int maxPasses = int(points.size()) * 4 + 8;
    // Distance left after an arrival carries into the next segment: a move of 3 with the goal 2
    // away arrives with 1 left. The division below cannot be by zero, since there `gap` exceeds a
    // positive `distance`.
    for (int pass = 0; pass < maxPasses && distance > 0.0f; ++pass) {
        const glm::vec3 goal = GetWorldPoint(target);
        const float gap = glm::distance(position, goal);
        if (gap > distance) {
            position += (goal - position) * (distance / gap);
            distance = 0.0f;
            break;
        }
        position = goal;
        distance -= gap;
        if (!NextTarget()) {
            following = false;
            placed = false;
            t.SetPosition(position);
            return;  // keeps facing the way it came
        }
    }
    t.SetPosition(position);
    Face(position);
}

void PathFollower::Face(const glm::vec3& position) {
    const glm::vec3 goal = GetWorldPoint(target);
    // Points that practically coincide give no direction to look in, so the old heading is kept.
    if (glm::distance(goal, position) > 1e-5f) GetTransform().LookAt(goal);
}

}  // namespace cw
