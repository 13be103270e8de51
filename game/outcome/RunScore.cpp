/*
 * Turns the figures of a finished run into a score and a star count, and words both for the
 * screen. ScoreRun holds each input to a sane range, sums in 64 bits and narrows to int last.
 * ScoreRuleText repeats the constants by hand, so the two must change together.
 */
#include "game/outcome/RunScore.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace cw {

namespace {

constexpr std::int64_t kPerKill = 100;
constexpr std::int64_t kPerHeadshot = 50;
constexpr std::int64_t kPerSecondLeft = 2;
constexpr std::int64_t kPerExtraShot = 25;

}  // namespace

RunScore ScoreRun(const ScoredRun& run) {
    const RunFigures& f = run.figures;
    const std::int64_t kills = std::max(0, f.kills);
    const std::int64_t headshots = std::clamp<std::int64_t>(f.headshots, 0, std::max(0, f.hits));
    const std::int64_t shots = std::max(0, f.shots);
    const double left = run.timed ? run.secondsLeft : kUntimedParSeconds - run.secondsPlayed;
    // Part seconds are dropped: 12.9 left counts as 12, worth 24 points. Time beyond the par goes
    // negative and is held at 0, so a slow run loses nothing.
    const auto wholeSecondsLeft = static_cast<std::int64_t>(std::floor(std::clamp(left, 0.0, 1e6)));
    const auto metres = static_cast<std::int64_t>(std::llround(std::clamp(run.killRange, 0.0, 1e7)));
    const std::int64_t extraShots = std::max<std::int64_t>(0, shots - kills);
    // With 3 kills, 2 headshots, 5 shots, 240 metres and 30 seconds left: 300 + 100 + 240 + 60 -
    // 50 = 650.
    const std::int64_t total = kPerKill * kills + kPerHeadshot * headshots + metres + kPerSecondLeft * wholeSecondsLeft -
                               kPerExtraShot * extraShots;
    RunScore score;
    score.score = static_cast<int>(std::clamp<std::int64_t>(total, 0, INT_MAX));
    const bool noMiss = shots > 0 && f.hits >= shots;
    score.stars = !noMiss ? 1 : headshots >= kills ? 3 : 2;
    return score;
}

std::string StarsText(int stars) {
    std::string text;
    for (int i = 1; i <= 3; ++i) text += i <= stars ? "\u2605" : "\u2606";
    return text;
}

std::string ScoreRuleText() {
    return "100 a thug, +50 a headshot, +1 a metre, +2 a second left, -25 a spare shot\n"
           "\u2605\u2605 no miss, \u2605\u2605\u2605 no miss and every kill a headshot";
}

}  // namespace cw
