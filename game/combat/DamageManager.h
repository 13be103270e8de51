// One shootable person, a thug or a citizen: health, the head-shot flag, death and the dead body.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/scene/Prefab.h"

#include <vector>

namespace cw {

class DamageManager : public Component {
public:
    enum class Role { Thug = 0, Citizen = 1 };

    static void Register(TypeBuilder<DamageManager>& t);

    Role type = Role::Thug;
    bool isDead = false;
    bool isHeadShot = false;
    std::vector<Prefab> deadbody;
    float DeadBodyLifeTime = 60.0f;
    int hp = 100;

    // Lowers health; true when this call killed (or killed again) the person.
    virtual bool ApplyDamage(int damage, int suffix);
    void Dead(int suffix);
    void SetHeadshot(bool value);
    void AfterDead();
    void OnLevelFail(int time);
};

}  // namespace cw
