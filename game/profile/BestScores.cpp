#include "game/profile/BestScores.h"

#include "game/profile/LifetimeStats.h"
#include "game/profile/PlayerPrefsManager.h"

#include <algorithm>

namespace cw {

namespace {

std::string Key(const std::string& prefix, int story, int level) {
    if (level < 1 || level > LifetimeStats::LevelsInStory(story)) return {};
    return prefix + (story == 1 ? "StoryOne" : "StoryTwo") + std::to_string(level);
}

}  // namespace

std::string BestScores::ScoreKey(int story, int level) { return Key(ScorePrefix, story, level); }
std::string BestScores::StarsKey(int story, int level) { return Key(StarsPrefix, story, level); }

BestScore BestScores::Get(int story, int level) {
    const std::string scoreKey = ScoreKey(story, level);
    if (scoreKey.empty() || !PlayerPrefsManager::HasEntry(scoreKey)) return {};
    BestScore best;
    best.score = std::max(0, PlayerPrefsManager::GetIntEntry(scoreKey));
    best.stars = std::clamp(PlayerPrefsManager::GetIntEntry(StarsKey(story, level)), 1, 3);
    return best;
}

bool BestScores::Offer(int story, int level, int score, int stars) {
    const std::string scoreKey = ScoreKey(story, level);
    if (scoreKey.empty()) return false;
    if (PlayerPrefsManager::HasEntry(scoreKey) && score <= Get(story, level).score) return false;
    // The stars first: a profile that stops taking writes between the two keeps the old score,
    // which the stars then at worst overstate until the next best.
    PlayerPrefsManager::SetIntEntry(StarsKey(story, level), std::clamp(stars, 1, 3));
    PlayerPrefsManager::SetIntEntry(scoreKey, std::max(0, score));
    return true;
}

}  // namespace cw
