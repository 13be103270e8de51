// One shootable person, a thug or a citizen: health, the head-shot flag, death and the dead body.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Prefab.h"

#include <array>
#include <climits>
#include <string>
#include <vector>

namespace cw {

class DamageManager : public Component {
public:
    // Any value other than Thug counts as a citizen.
    enum class Role { Thug = 0, Citizen = 1 };

    static void Register(TypeBuilder<DamageManager>& t);

    Role type = Role::Thug;
    bool isDead = false;
    bool isHeadShot = false;
    std::vector<Prefab> deadbody;
    float DeadBodyLifeTime = 60.0f;
    int hp = 100;
    // How the debrief names the person ("the man on the platform"); empty: from the object's name.
    std::string description;

    bool IsThug() const { return type == Role::Thug; }

    // Lowers health; true when this call killed (or killed again) the person.
    virtual bool ApplyDamage(int damage, int suffix);
    // The death: the report to the level, the dead body, the person hidden and gone after 1 s.
    void Dead(int suffix);
    void SetHeadshot(bool value);
    void AfterDead();
    // Fails the level through the level controller after `time` seconds (scene events call it).
    void OnLevelFail(int time);

    // The dead body the last death put in the person's place, while it lasts.
    SceneObject* GetDeadBody() const { return deadBodyShown.Get(); }

    // Registers with the level's progress tracker.
    void OnFirstFrame() override;

private:
    void TellBodyWhoFell(SceneObject& body);

    Ref<SceneObject> deadBodyShown;
};

// Files name the role ("Thug", "Citizen"); any other number still reads, as a citizen.
template <>
struct EnumNames<DamageManager::Role> {
    static constexpr std::array<const char*, 2> names = {"Thug", "Citizen"};
    static constexpr EnumRange range = {INT_MIN, INT_MAX};
};

}  // namespace cw
