// The words of the debrief: why a run failed, the run's shooting figures, accuracy, and how a
// person is named to the player.
#pragma once

#include "game/profile/LifetimeStats.h"

#include <string>

namespace cw {

class DamageManager;

// Why the failure that stands came about.
struct FailureCause {
    enum class Kind {
        None,           // not known (a scene event failed the level)
        CitizenShot,    // the player shot a citizen dead
        HostageThrown,  // the thugs threw their hostage
        OfficerDown,    // the officer of a shoot-out lost all his health
        CitizenDied,    // a citizen died some other way
        TimeOver,       // the countdown ran out
    };
    Kind kind = Kind::None;
    std::string who;     // the person, as the player reads it ("the citizen in the blue shirt")
    bool head = false;   // CitizenShot: the shot struck the head
    int thugsLeft = 0;   // TimeOver: thugs still standing
};

// One or two sentences for the failure screen; empty for a cause that is not known.
std::string FailureReasonText(const FailureCause& cause);

// "67 %" (rounded to the whole percent), or "-" when nothing was fired.
std::string AccuracyText(std::int64_t hits, std::int64_t shots);

// "Shots 3   Hits 2   Headshots 1   Accuracy 67 %"
std::string FiguresText(const RunFigures& figures);

// A person as the player knows him: the designer's description when there is one; otherwise
// from his object's name ("Hostage": "the hostage", "Police": "the police officer",
// "Citizen2": "the citizen"), with the colour of his shirt where he wears one.
std::string DescribePerson(const DamageManager& person);

}  // namespace cw
