/*
 * Keeps running totals and per-story sets of completed levels in the profile, with no state of its
 * own. Totals grow by reading an entry, adding and writing it back, while completed levels are
 * bits in one integer per story. Reads pass through PlayerPrefsManager's checked integers, so a
 * negative total is mended to 0 before it is used here.
 */
#include "game/profile/LifetimeStats.h"

#include "engine/core/Log.h"
#include "game/profile/PlayerPrefsManager.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace cw {

namespace {

void Add(const std::string& key, std::int32_t amount) {
    // Summed in 64 bits, since two 32-bit values can pass the 32-bit end: 2147483647 plus 5 is
    // stored as 2147483647.
    const std::int64_t sum = std::int64_t{PlayerPrefsManager::GetIntEntry(key)} + amount;
    PlayerPrefsManager::SetIntEntry(key, static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)));
}

const std::string* LevelsKey(int story) {
    if (story == 1) return &LifetimeStats::LevelsStoryOnePref;
    if (story == 2) return &LifetimeStats::LevelsStoryTwoPref;
    return nullptr;
}

// Only the story's own levels count: a stray bit in an edited profile is not a level.
std::uint32_t StoryMask(int story) {
    const int levels = LifetimeStats::LevelsInStory(story);
    // Shifting a 32-bit value by 32 is undefined, hence the separate case. 14 levels give 0x3FFF,
    // and 0 levels give an empty mask.
    return levels >= 32 ? ~0u : (1u << levels) - 1u;
}

}  // namespace

RunFigures LifetimeStats::GetTotals() {
    RunFigures totals;
    totals.shots = PlayerPrefsManager::GetIntEntry(ShotsPref);
    totals.hits = PlayerPrefsManager::GetIntEntry(HitsPref);
    totals.headshots = PlayerPrefsManager::GetIntEntry(HeadshotsPref);
    totals.kills = PlayerPrefsManager::GetIntEntry(KillsPref);
    // Every hit is a shot and every headshot a hit: figures edited apart read as the most the
    // others allow, so the accuracy never passes 100 %.
    if (totals.hits > totals.shots || totals.headshots > std::min(totals.hits, totals.shots)) {
        Log::Warning("LifetimeStats: the stored figures do not fit together (shots " + std::to_string(totals.shots) +
                     ", hits " + std::to_string(totals.hits) + ", headshots " + std::to_string(totals.headshots) +
                     "); hits are held at the shots and headshots at the hits");
        // Hits go first, as headshots are then held at the corrected hits: 10 shots, 15 hits and
        // 12 headshots read as 10, 10 and 10. Only the returned copy changes, not the profile.
        totals.hits = std::min(totals.hits, totals.shots);
        totals.headshots = std::min(totals.headshots, totals.hits);
    }
    return totals;
}

void LifetimeStats::AddRun(const RunFigures& run) {
    Add(ShotsPref, run.shots);
    Add(HitsPref, run.hits);
    Add(HeadshotsPref, run.headshots);
    Add(KillsPref, run.kills);
}

int LifetimeStats::LevelsInStory(int story) {
    if (story == 1) return kStoryOneLevels;
    if (story == 2) return kStoryTwoLevels;
    return 0;
}

void LifetimeStats::MarkLevelCompleted(int story, int level) {
    const std::string* key = LevelsKey(story);
    if (!key || level < 1 || level > LevelsInStory(story)) return;
    // Level 3 sets bit 2, value 4; the OR keeps the levels already marked.
    const auto bits = static_cast<std::uint32_t>(PlayerPrefsManager::GetIntEntry(*key)) | (1u << (level - 1));
    PlayerPrefsManager::SetIntEntry(*key, static_cast<std::int32_t>(bits));
}

bool LifetimeStats::IsLevelCompleted(int story, int level) {
    const std::string* key = LevelsKey(story);
    if (!key || level < 1 || level > LevelsInStory(story)) return false;
    return (static_cast<std::uint32_t>(PlayerPrefsManager::GetIntEntry(*key)) >> (level - 1)) & 1u;
}

int LifetimeStats::CountLevelsCompleted(int story) {
    const std::string* key = LevelsKey(story);
    if (!key) return 0;
    return std::popcount(static_cast<std::uint32_t>(PlayerPrefsManager::GetIntEntry(*key)) & StoryMask(story));
}

}  // namespace cw
