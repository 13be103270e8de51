// The holder of game-services state: one instance lives from its first creation to the end of
// the application; later copies remove their own object. The game has no sign-in, achievements
// or leaderboards, so it holds nothing more.
#pragma once

#include "engine/core/WorldSlot.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace cw {

class PlayServices : public Component {
public:
    static void Register(TypeBuilder<PlayServices>& t);

    static inline WorldSlot<Ref<PlayServices>> instance;

    void OnCreated() override;
};

}  // namespace cw
