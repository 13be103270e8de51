// The rifle model held in front of the rig's camera: shown while the player is not looking
// through the scope, and pushed back while the scope's animator plays the recoil state.
// Sits on the model's mount below the rig's camera; the model is its child.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>
#include <string>

namespace cw {

class FirstPersonController;

class GunInView : public Component {
public:
    static void Register(TypeBuilder<GunInView>& t);

    Ref<SceneObject> model;              // the drawn gun, a child of this mount
    std::string recoilState = "Recoil";  // the scope animator's state that kicks the gun
    float recoilDistance = 0.08f;        // metres back at the start of the recoil
    float recoilLift = 6.0f;             // degrees the muzzle rises then

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    FirstPersonController* rig = nullptr;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace cw
