// A "Marksman" bullet in flight. It is stepped with the physics: every fixed step it moves along
// its closed-form path and the segment it covered is cast against the colliders (the layers the
// instant shot ray uses), so it meets people and scenery where they stand when it gets there.
// What it strikes takes the hit as the instant shot's would; a bullet that meets nothing within
// its longest flight is a miss. Its object goes once it has landed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/core/Registry.h"
#include "game/combat/BulletFlight.h"
#include "game/combat/BulletPath.h"

#include <glm/glm.hpp>

#include <vector>

namespace cw {

class FlyingBullet : public Component {
public:
    static void Register(TypeBuilder<FlyingBullet>& t);

    BulletPath path;
    float longestFlight = 3.0f;  // game seconds before an unspent bullet counts as a miss
    float flightTime = 0.0f;     // run time: seconds flown so far
    bool landed = false;         // run time
    // The points it has passed, one per step from the muzzle on (the last is where it landed).
    std::vector<glm::vec3> trail;

    // A bullet along `path`, on a new object "Bullet"; it flies from the next physics step.
    static FlyingBullet* Launch(const BulletPath& path);
    // The ray's bullet as the chosen gun fires it in the level's wind: from the ray's origin along
    // its direction at the gun's muzzle speed.
    static FlyingBullet* Fire(const Ray& aim);

    void OnCreated() override;
    void OnPhysicsStep() override;

    // Its flight from the muzzle to `point`, struck `struckAt` seconds out, sampled along its path
    // (drop, drift and slowing down) for the kill cam to follow.
    BulletFlight Flight(float struckAt, const glm::vec3& point) const;

private:
    void Land();
};

}  // namespace cw
