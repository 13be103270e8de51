// Shows the scope overlay only while the player looks through the scope (the rig zoomed in, or a
// rail scope in use) and kicks it up while the scope's animator plays the recoil state; in the hip
// view (the rig in play, not zoomed) it shows the small centre mark instead.
// Sits on the level controller's scope object, beside its UiGroup and Animator.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>
#include <string>

namespace cw {

class FirstPersonController;
class SniperController;

class ScopeView : public Component {
public:
    static void Register(TypeBuilder<ScopeView>& t);

    std::string recoilState = "Recoil";  // the animator state that kicks the overlay
    float recoilKick = 40.0f;            // UI points up at the start of the recoil
    Ref<SceneObject> hipMark;            // the hip view's centre mark (none: no mark)

    // Whether the overlay is shown this frame.
    bool IsLookingThrough() const { return lookingThrough; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void FindAimer();

    Ref<FirstPersonController> rig;
    Ref<SniperController> railScope;
    glm::vec2 restPosition{0.0f};
    bool lookingThrough = false;
};

}  // namespace cw
