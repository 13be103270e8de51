// What is hurting people right now: a shot of the player's rifle, a hostage's throw, a health
// bar running out. Whoever deals the harm holds a scope around it; the run's record reads the
// innermost one when a citizen dies, to tell the player how the run was lost.
#pragma once

#include "engine/core/WorldSlot.h"

namespace cw {

struct Harm {
    enum class Kind { Unknown, PlayerShot, Throw, HealthBarEmptied };
    Kind kind = Kind::Unknown;
    int zone = -1;  // a shot's struck zone number (0: the head)
};

class HarmScope {
public:
    explicit HarmScope(Harm harm) : previous(current) { current = harm; }
    ~HarmScope() { current = previous; }
    HarmScope(const HarmScope&) = delete;
    HarmScope& operator=(const HarmScope&) = delete;

    // The harm of the innermost scope; Unknown outside every scope.
    static Harm Current() { return current; }

private:
    // Game code runs on its world's thread only; each world has its own innermost harm.
    static inline WorldSlot<Harm> current{};
    Harm previous;
};

}  // namespace cw
