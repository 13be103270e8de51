#include "game/combat/DamageManager.h"

namespace cw {

void DamageManager::Register(TypeBuilder<DamageManager>& t) {
    t.Field("hp", &DamageManager::hp);
    t.Field("isDead", &DamageManager::isDead);
    t.Field("isHeadShot", &DamageManager::isHeadShot);
    t.Field("deadbody", &DamageManager::deadbody);
    t.Field("DeadBodyLifeTime", &DamageManager::DeadBodyLifeTime);
    t.Handler("Dead", &DamageManager::Dead);
    t.Handler("SetHeadshot", &DamageManager::SetHeadshot);
    t.Handler("AfterDead", &DamageManager::AfterDead);
    t.Handler("OnLevelFail", &DamageManager::OnLevelFail);
}
CW_REGISTER_TYPE(DamageManager)

// The damage rule, the death sequence and the reports to the level are built on these.
bool DamageManager::ApplyDamage(int damage, int) {
    hp -= damage;
    return hp <= 0;
}
void DamageManager::Dead(int) {}
void DamageManager::SetHeadshot(bool value) { isHeadShot = value; }
void DamageManager::AfterDead() { isDead = true; }
void DamageManager::OnLevelFail(int) {}

}  // namespace cw
