/*
 * Polls until the level has a player, then hands the view from that player's rig to the rail scope
 * in a single pass. The eye point and heading are read off the rig first and given to this object,
 * which carries the scope; the rig is then hidden, and the scope is shown and given its limits.
 */
#include "game/combat/RailScopeSetup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/level/GameStateManager.h"
#include "game/level/LevelManager.h"

#include <cmath>

namespace cw {

// Designer fields: railScope (the SniperController below), rightLimit and leftLimit (20 m),
// seeUp (15 degrees) and seeDown (45 degrees).
void RailScopeSetup::Register(TypeBuilder<RailScopeSetup>& t) {
    t.Field("railScope", &RailScopeSetup::railScope, FieldMode::Designer);
    t.Field("rightLimit", &RailScopeSetup::rightLimit, FieldMode::Designer);
    t.Field("leftLimit", &RailScopeSetup::leftLimit, FieldMode::Designer);
    t.Field("seeUp", &RailScopeSetup::seeUp, FieldMode::Designer);
    t.Field("seeDown", &RailScopeSetup::seeDown, FieldMode::Designer);
}
CW_REGISTER_TYPE(RailScopeSetup)

void RailScopeSetup::OnFrame() {
    if (takenOver) return;
    GameStateManager* level = GameStateManager::instance.Get();
    if (!level || !level->player) return;  // still in the briefing
    TakeOver(*level->player);
}

void RailScopeSetup::TakeOver(SceneObject& player) {
    // Set before the scope is looked up, so a missing scope is logged once and not on each frame.
    // HasTakenOver reports true in that case too.
    takenOver = true;
    SniperController* scope = railScope.Get();
    if (!scope) {
        Log::Error("RailScopeSetup on \"" + GetSceneObject().GetName() + "\": no rail scope set; the rig stays");
        return;
    }
    // The rail starts at the rig's eye and runs across its heading (yaw only: the rail is level).
    const Camera* eye = player.FindInChildren<Camera>();
    const glm::vec3 eyePoint = eye ? eye->GetTransform().GetPosition() : player.GetTransform().GetPosition();
    const glm::vec3 forward = player.GetTransform().Forward();
    // Forward is +Z, so a rig facing (1, 0, 0) gives atan2(1, 0), a turn of 90 degrees about the
    // vertical.
    const float yaw = std::atan2(forward.x, forward.z);
    GetTransform().SetPosition(eyePoint);
    GetTransform().SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));

    player.SetShown(false);
    scope->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    scope->GetSceneObject().SetShown(true);

    scope->SetHorizontalLimmits(rightLimit, leftLimit);
    scope->SetSeeLimmits(seeUp, seeDown);
    // With no LevelManager above this object, the scope keeps the wind and distance it already
    // had.
    if (LevelManager* settings = GetSceneObject().FindInParents<LevelManager>()) {
        scope->SetWindSpeed(settings->windSpeed);
        scope->SetDistance(settings->distance);
    }
}

}  // namespace cw
