// The score of a completed level run and its stars: what a run is worth, by one rule the
// completion screen states in full, so a player can see what to do better next time.
#pragma once

#include "game/profile/LifetimeStats.h"

#include <string>

namespace cw {

// What a completed run did, as the score counts it.
struct ScoredRun {
    RunFigures figures;        // shots, hits, headshots, kills
    double killRange = 0.0;    // metres: the killing shots' distances, added up
    bool timed = false;        // the level has a countdown
    double secondsLeft = 0.0;  // timed: on the clock when the last thug fell
    double secondsPlayed = 0.0;  // untimed: from the briefing's OK to the last thug's fall
};

struct RunScore {
    int score = 0;
    int stars = 1;  // 1 to 3
    bool operator==(const RunScore&) const = default;
};

// The rule:
//   100 a thug killed, 50 more a headshot, 1 a metre of each killing shot's range, 2 a whole
//   second left on the clock (a level without one counts its seconds under a two-minute par),
//   25 off for every spare shot (beyond one a thug); never below 0.
// Stars: one for the completion, two when no shot missed, three when no shot missed and every
// kill was a headshot.
RunScore ScoreRun(const ScoredRun& run);

// The seconds a level without a clock counts its time bonus against.
inline constexpr double kUntimedParSeconds = 120.0;

// The stars as the screens show them: filled for those earned, hollow for the rest ("★★☆").
std::string StarsText(int stars);
// The rule in the completion screen's words.
std::string ScoreRuleText();

}  // namespace cw
