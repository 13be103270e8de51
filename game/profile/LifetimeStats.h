// The player's figures over every level run: shots, hits, headshots, kills, and which levels of
// each story have been completed. Kept in profile entries of their own; a fresh profile has none
// of them and reads all zero.
#pragma once

#include <cstdint>
#include <string>

namespace cw {

// One run's figures, as added at its end.
struct RunFigures {
    std::int32_t shots = 0;
    std::int32_t hits = 0;
    std::int32_t headshots = 0;
    std::int32_t kills = 0;
};

class LifetimeStats {
public:
    static inline const std::string ShotsPref = "LifetimeShots";
    static inline const std::string HitsPref = "LifetimeHits";
    static inline const std::string HeadshotsPref = "LifetimeHeadshots";
    static inline const std::string KillsPref = "LifetimeKills";
    // One bit per level: bit n - 1 is set once level n of the story has been completed.
    static inline const std::string LevelsStoryOnePref = "LifetimeLevelsStoryOne";
    static inline const std::string LevelsStoryTwoPref = "LifetimeLevelsStoryTwo";

    static constexpr int kStoryOneLevels = 30;
    static constexpr int kStoryTwoLevels = 14;

    static RunFigures GetTotals();
    // Adds a run's figures to the totals (each held at the 32-bit range's end).
    static void AddRun(const RunFigures& run);

    // Marks level `level` of story `story` (1 or 2) completed; other stories and levels outside
    // the story are ignored. A level completed again is still counted once.
    static void MarkLevelCompleted(int story, int level);
    static bool IsLevelCompleted(int story, int level);
    // How many different levels of the story have been completed.
    static int CountLevelsCompleted(int story);
    // The number of levels in story 1 or 2 (0 for any other).
    static int LevelsInStory(int story);
};

}  // namespace cw
