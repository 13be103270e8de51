// Each level's best score and its stars, kept in profile entries of their own
// ("BestScoreStoryOne5", "BestStarsStoryOne5"; "StoryTwo" for story two). A level never
// completed has neither and reads 0.
#pragma once

#include <string>

namespace cw {

struct BestScore {
    int score = 0;
    int stars = 0;  // 0: none yet; otherwise 1 to 3
};

class BestScores {
public:
    static inline const std::string ScorePrefix = "BestScore";
    static inline const std::string StarsPrefix = "BestStars";

    // Zero for a level with no score yet, or for a story or level that does not exist. A stored
    // value out of its range (edited by hand) reads held to it.
    static BestScore Get(int story, int level);
    // Keeps `score` as the level's best when it beats the one stored (a first completion always
    // does; an equal score does not). True when it was kept.
    static bool Offer(int story, int level, int score, int stars);

    // "BestScoreStoryOne5"; empty for a story or level that does not exist.
    static std::string ScoreKey(int story, int level);
    static std::string StarsKey(int story, int level);
};

}  // namespace cw
