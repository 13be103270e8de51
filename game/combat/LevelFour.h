// The hostage throw: once started (by a scene event, when the player has been too slow) the level
// can no longer be completed, the throwers play "Throw" and half a second later the hostage takes
// a fatal 100 damage.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "game/level/DamageManager.h"

namespace cw {

class LevelFour : public Component {
public:
    static void Register(TypeBuilder<LevelFour>& t);

    Ref<DamageManager> thug;     // who throws
    Ref<DamageManager> thug2;    // a second thrower (optional)
    Ref<DamageManager> citizen;  // who is thrown
    bool check = false;          // run time: the throw has started

    // Starts the throw, once per level run.
    void Push();

    void OnFirstFrame() override;

private:
    static Coroutine Throw(Ref<DamageManager> hostage);
};

}  // namespace cw
