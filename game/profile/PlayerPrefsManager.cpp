/*
 * Turns named profile operations into reads and writes of ProfileStore, and guards the reads
 * against values that make no sense. A getter for an integer looks up a rule for its key, compares
 * the stored kind and number with it, and on a mismatch logs the entry, writes a usable value back
 * and returns that. Setters do not consult the rules, so a number outside an entry's range is
 * caught at the next checked read. The accumulating operations read through the same checks before
 * they add. A missing entry is not treated as wrong: it reads as zero or empty and nothing is
 * written.
 */
#include "game/profile/PlayerPrefsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/store/ProfileStore.h"
#include "game/profile/LifetimeStats.h"
#include "game/profile/ResolutionStep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <unordered_map>

namespace cw {

namespace {

// Sums that leave the 32-bit range stay at its end instead of wrapping to the other sign.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    // The second operand is 64 bits wide so that DeductCash can pass a negated value that would
    // not fit in 32 bits. The sum of one 32-bit value and one negated or plain 32-bit value cannot
    // overflow here.
    const std::int64_t sum = std::int64_t(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(sum);
}

// --- what each entry may hold ------------------------------------------------------------------

constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
// Kept as 64-bit numbers because stored integers are compared with them before being narrowed; a
// 32-bit comparison would come too late to notice a number past the range.
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

// An integer entry's range and what a wrong value reads as. `holdAtEdge`: a number past the range
// stays at its nearer end (cash, counts, unlocked levels) instead of reading as `fallback`.
struct IntRule {
    // Also used for an entry of the wrong kind when holdAtEdge is set, as there is then no number
    // to hold. It must lie within min and max, or the mended entry would be found wrong again at
    // the next read.
    std::int64_t fallback;
    std::int64_t min;
    std::int64_t max;
    bool holdAtEdge;
};

using Gateway = PlayerPrefsManager;
// Flags and markers take any 32-bit value (3 is yes, anything else no): only a number past 32
// bits is wrong, since cut to 32 bits it could turn into a yes.
constexpr IntRule kFlagNo{0, kMin32, kMax32, false};
// Yes is what a damaged entry falls back to, not what a missing one reads as; a missing flag is
// still 0, which means no.
constexpr IntRule kFlagYes{Gateway::kYes, kMin32, kMax32, false};
// A count of -7 is held at 0, while one past the 32-bit range is held at 2147483647.
constexpr IntRule kCount{0, 0, kMax32, true};
// Indexes of guns, characters and skins: the screens check them against their own lists; the
// bound only keeps the arithmetic on them (the next one, the previous one) sound.
constexpr IntRule kIndex{0, 0, 1023, false};

// The screens check most values against their own lists (a stored level past the story, a
// quality past "High") and say so; the rules here keep only what no reader can check: the kind,
// the 32 bits, counts below zero, a story whose unlocked levels would lock its first one, and
// indexes whose next one would overflow.
const std::unordered_map<std::string, IntRule>& IntRules() {
    // Built on the first call and kept for later ones. An integer key left out of this table, and
    // not a per-index unlock key, is read without any check, so a new entry that needs a range or
    // a fallback must be added here.
    static const std::unordered_map<std::string, IntRule> rules = {
        {Gateway::FirstRunPref, {Gateway::kYes, kMin32, kMax32, true}},  // any non-zero value counts
        {Gateway::IsGDPRSetPref, kFlagNo},
        {Gateway::GDPRValuePref, {0, kMin32, kMax32, false}},
        {Gateway::AmbientSoundPref, kFlagYes},
        {Gateway::AmbientMusicPref, kFlagYes},
        {Gateway::QualityPref, {0, kMin32, kMax32, false}},
        {Gateway::ResolutionPref, {2, kMin32, kMax32, false}},
        {Gateway::IsPlayerNameSetPref, kFlagYes},
        {Gateway::CashPref, {Gateway::kDefaultStartingCash, kMin32, kMax32, true}},
        {Gateway::TotalEnemyKilledPref, kCount},
        {Gateway::MapPref, {1, kMin32, kMax32, false}},
        {Gateway::GameDifficultyPref, {1, kMin32, kMax32, false}},
        {Gateway::CurrentLevelOfStoryOnePref, {0, kMin32, kMax32, false}},
        {Gateway::CurrentLevelOfStoryTwoPref, {0, kMin32, kMax32, false}},
        {Gateway::LevelsOfStory_OnePref, {1, 1, kMax32, true}},
        {Gateway::LevelsOfStory_TwoPref, {1, 1, kMax32, true}},
        {Gateway::LevelsOfStory_ThreePref, kCount},
        {Gateway::CurrentlySelectedGunPref, kIndex},
        {Gateway::CurrentlySelectedCharacterPref, kIndex},
        {Gateway::CurrentlySelectedSkinPref, kIndex},
        {Gateway::RateGamePref, kFlagNo},
        {Gateway::TutorialPref, kFlagNo},
        {Gateway::NextPref, kFlagNo},
        {LifetimeStats::ShotsPref, kCount},
        {LifetimeStats::HitsPref, kCount},
        {LifetimeStats::HeadshotsPref, kCount},
        {LifetimeStats::KillsPref, kCount},
        {LifetimeStats::LevelsStoryOnePref, {0, kMin32, kMax32, false}},  // one bit per level
        {LifetimeStats::LevelsStoryTwoPref, {0, kMin32, kMax32, false}},
    };
    return rules;
}

// The index after `prefix` in decimal, as the per-index keys write it (no sign, no leading zero).
std::optional<long> IndexAfter(const std::string& key, const std::string& prefix) {
    // The bare prefix is refused as well, so at least one character is left to examine below.
    // "UnlockGun12" with the prefix "UnlockGun" leaves "12".
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string digits = key.substr(prefix.size());
    // Nine digits reach at most 999999999, which fits even where long has 32 bits, so the
    // conversion needs no overflow check. "UnlockGun07" is refused because std::to_string never
    // writes the leading zero, and so no getter here asks for that key.
    if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::strtol(digits.c_str(), nullptr, 10);
}

// Whole names are tried before the per-index prefixes. A key such as "UnlockGun-1", which
// GetUnlockGun(-1) would build, matches neither and gets no rule.
std::optional<IntRule> RuleFor(const std::string& key) {
    if (const auto found = IntRules().find(key); found != IntRules().end()) return found->second;
    // Gun 0 and characters 0 and 4 are owned from the first run on.
    if (const auto gun = IndexAfter(key, Gateway::UnlockGunsPref)) return *gun == 0 ? kFlagYes : kFlagNo;
    // Characters 0 and 4 fall back to yes, so a damaged entry does not lock them; for the others
    // damage reads as no.
    if (const auto character = IndexAfter(key, Gateway::UnlockCharacterPref))
        return (*character == 0 || *character == 4) ? kFlagYes : kFlagNo;
    return std::nullopt;
}

// ReadCheckedFloat spells this number as text in its log line, so the two have to be changed
// together.
constexpr float kFirstRunSensitivity = 0.4f;
// Wider than the settings' slider (a designer may widen it); a look of 0, of the wrong sign or
// beyond this cannot be played.
constexpr double kMinSensitivity = 0.01;
constexpr double kMaxSensitivity = 10.0;
const std::string kFirstRunPlayerName = "Agent";

// Only reports; the caller does the writing. It is given the value as it was stored, so the log
// shows what was replaced.
void LogMended(const std::string& key, const StoredValue& stored, const std::string& why, const std::string& now) {
    Log::Warning("Profile entry \"" + key + "\" held " + stored.Describe() + (why.empty() ? "" : " (" + why + ")") +
                 "; mended to " + now + ", nothing else changed");
}

}  // namespace

// Joins the store's reason into a sentence for the player, and keeps nothing here to remember that
// it was given. An empty reason ends it early, before the question about unreadable progress is
// asked.
std::string PlayerPrefsManager::TakeNotSavingNotice() {
    const std::string why = ProfileStore::TakeNotSavingNotice();
    if (why.empty()) return {};
    std::string notice = "Progress will not be saved this run: " + why + ".";
    if (!ProfileStore::ReadSavedEntries()) notice += " The saved progress could not be read either, so the game starts afresh.";
    return notice;
}

// Reads an integer entry, mending it if needed: no rule means the store's own reading, a missing
// entry means 0, a fitting number is returned untouched, and the rest is replaced, logged and
// written back. A call to a getter can therefore write to the profile.
int PlayerPrefsManager::ReadCheckedInt(const std::string& key) {
    const std::optional<IntRule> rule = RuleFor(key);
    if (!rule) return ProfileStore::GetInt(key);
    const StoredValue stored = ProfileStore::Read(key);
    // The rule's fallback is not used here. Cash that was never stored reads as 0, whereas cash
    // stored as text is mended to 100.
    if (!stored.present) return 0;
    std::int64_t value = 0;
    std::string why;
    // The kind is tested before the number, because the integer field is meaningful only for an
    // integer entry.
    if (stored.kind != ValueKind::Int) {
        value = rule->fallback;
        why = "not an integer";
    } else if (stored.integer < rule->min || stored.integer > rule->max) {
        // Holding or falling back depends on the rule: unlocked levels of story one stored as -5
        // become 1, the nearer end, but a selected gun stored as 5000 becomes 0, the fallback. A
        // flag stored as 4294967299 also falls back; cut to 32 bits it would have been 3, a yes.
        value = rule->holdAtEdge ? std::clamp(stored.integer, rule->min, rule->max) : rule->fallback;
        why = "out of its range " + std::to_string(rule->min) + " to " + std::to_string(rule->max);
    } else {
        // Every rule's range lies within 32 bits, so this narrowing loses nothing.
        return int(stored.integer);
    }
    LogMended(key, stored, why, std::to_string(value));
    // With the mended value stored, the next read finds it in range and returns it without logging
    // again.
    ProfileStore::SetInt(key, std::int32_t(value));
    return int(value);
}

float PlayerPrefsManager::ReadCheckedFloat(const std::string& key) {
    // Sensitivity is the one float entry with a range; other keys get the store's own reading.
    if (key != SensitivityPref) return ProfileStore::GetReal(key);
    const StoredValue stored = ProfileStore::Read(key);
    if (!stored.present) return 0.0f;
    // The kind must be float, so even an integer 1 is mended. The finite test turns away NaN and
    // the infinities; 0.05 passes, while 0, -1 and 12 are replaced by 0.4.
    if (stored.kind == ValueKind::Float && std::isfinite(stored.real) && stored.real >= kMinSensitivity &&
        stored.real <= kMaxSensitivity)
        return float(stored.real);
    LogMended(key, stored, stored.kind == ValueKind::Float ? "not a sensitivity from 0.01 to 10" : "not a float",
              "0.4");
    ProfileStore::SetReal(key, kFirstRunSensitivity);
    return kFirstRunSensitivity;
}

std::string PlayerPrefsManager::ReadCheckedText(const std::string& key) {
    if (key != PlayerNamePref) return ProfileStore::GetString(key);
    const StoredValue stored = ProfileStore::Read(key);
    if (!stored.present) return {};
    // Any text is accepted, an empty name included; only another kind of value is replaced by the
    // default name.
    if (stored.kind == ValueKind::Text) return stored.text;
    LogMended(key, stored, "not a text", "\"" + kFirstRunPlayerName + "\"");
    ProfileStore::SetString(key, kFirstRunPlayerName);
    return kFirstRunPlayerName;
}

// In the pairs below, the getter checks its entry and the setter writes the number as given.
// Callers that set a flag must pass 3 for yes, since 1 is stored as 1 and does not count as yes.
int PlayerPrefsManager::GetFirstRun() { return ReadCheckedInt(FirstRunPref); }
void PlayerPrefsManager::SetFirstRun(int value) { ProfileStore::SetInt(FirstRunPref, value); }
int PlayerPrefsManager::GetIsGDPRSet() { return ReadCheckedInt(IsGDPRSetPref); }
void PlayerPrefsManager::SetIsGDPRSet(int value) { ProfileStore::SetInt(IsGDPRSetPref, value); }
void PlayerPrefsManager::SetGDPRValue(int value) { ProfileStore::SetInt(GDPRValuePref, value); }
int PlayerPrefsManager::GetGDPRValue() { return ReadCheckedInt(GDPRValuePref); }
int PlayerPrefsManager::GetAmbientSound() { return ReadCheckedInt(AmbientSoundPref); }
void PlayerPrefsManager::SetAmbientSound(int value) { ProfileStore::SetInt(AmbientSoundPref, value); }
int PlayerPrefsManager::GetAmbientMusic() { return ReadCheckedInt(AmbientMusicPref); }
void PlayerPrefsManager::SetAmbientMusic(int value) { ProfileStore::SetInt(AmbientMusicPref, value); }
int PlayerPrefsManager::GetQuality() { return ReadCheckedInt(QualityPref); }
void PlayerPrefsManager::SetQuality(int value) { ProfileStore::SetInt(QualityPref, value); }
int PlayerPrefsManager::GetResolution() { return ReadCheckedInt(ResolutionPref); }
void PlayerPrefsManager::SetResolution(int value) {
    // Only this setter also changes the drawing size. Writing the same key through SetIntEntry
    // stores the step but leaves the running game as it was.
    ProfileStore::SetInt(ResolutionPref, value);
    ResolutionStep::Apply(value);  // a desktop player expects the setting to change the drawing size
}
int PlayerPrefsManager::GetIsPlayerNameSet() { return ReadCheckedInt(IsPlayerNameSetPref); }
void PlayerPrefsManager::SetIsPlayerNameSet(int value) { ProfileStore::SetInt(IsPlayerNameSetPref, value); }
std::string PlayerPrefsManager::GetPlayerName() { return ReadCheckedText(PlayerNamePref); }
void PlayerPrefsManager::SetPlayerName(const std::string& value) { ProfileStore::SetString(PlayerNamePref, value); }
int PlayerPrefsManager::GetCash() { return ReadCheckedInt(CashPref); }
int PlayerPrefsManager::GetTotalEnemyKilled() { return ReadCheckedInt(TotalEnemyKilledPref); }
int PlayerPrefsManager::GetMap() { return ReadCheckedInt(MapPref); }
void PlayerPrefsManager::SetSMap(int value) { ProfileStore::SetInt(MapPref, value); }
int PlayerPrefsManager::GetGameDifficulty() { return ReadCheckedInt(GameDifficultyPref); }
void PlayerPrefsManager::SetGameDifficulty(int value) { ProfileStore::SetInt(GameDifficultyPref, value); }
int PlayerPrefsManager::GetCurrentLevelOfStoryOne() { return ReadCheckedInt(CurrentLevelOfStoryOnePref); }
void PlayerPrefsManager::SetCurrentLevelOfStoryOne(int value) { ProfileStore::SetInt(CurrentLevelOfStoryOnePref, value); }
int PlayerPrefsManager::GetCurrentLevelOfStoryTwo() { return ReadCheckedInt(CurrentLevelOfStoryTwoPref); }
void PlayerPrefsManager::SetCurrentLevelOfStoryTwo(int value) { ProfileStore::SetInt(CurrentLevelOfStoryTwoPref, value); }
int PlayerPrefsManager::GetLevelsOfStory_One() { return ReadCheckedInt(LevelsOfStory_OnePref); }
// Replaces the number rather than adding to it, and does not stop it from going down. A 0 written
// here reads back as 1, the least the rule allows.
void PlayerPrefsManager::SetLevelsOfStory_One(int value) { ProfileStore::SetInt(LevelsOfStory_OnePref, value); }
int PlayerPrefsManager::GetLevelsOfStory_Two() { return ReadCheckedInt(LevelsOfStory_TwoPref); }
void PlayerPrefsManager::SetLevelsOfStory_Two(int value) { ProfileStore::SetInt(LevelsOfStory_TwoPref, value); }
int PlayerPrefsManager::GetLevelsOfStory_Three() { return ReadCheckedInt(LevelsOfStory_ThreePref); }
int PlayerPrefsManager::GetCurrentlySelectedGun() { return ReadCheckedInt(CurrentlySelectedGunPref); }
// An index outside 0 to 1023 is stored as given but reads back as 0.
void PlayerPrefsManager::SetCurrentlySelectedGun(int value) { ProfileStore::SetInt(CurrentlySelectedGunPref, value); }
int PlayerPrefsManager::GetCurrentlySelectedCharacter() { return ReadCheckedInt(CurrentlySelectedCharacterPref); }
void PlayerPrefsManager::SetCurrentlySelectedCharacter(int value) { ProfileStore::SetInt(CurrentlySelectedCharacterPref, value); }
int PlayerPrefsManager::GetCurrentlySelectedSkinPref() { return ReadCheckedInt(CurrentlySelectedSkinPref); }
void PlayerPrefsManager::SetCurrentlySelectedSkinPref(int value) { ProfileStore::SetInt(CurrentlySelectedSkinPref, value); }
int PlayerPrefsManager::GetRateGame() { return ReadCheckedInt(RateGamePref); }
void PlayerPrefsManager::SetRateGame(int value) { ProfileStore::SetInt(RateGamePref, value); }
float PlayerPrefsManager::GetSensitivity() { return ReadCheckedFloat(SensitivityPref); }
void PlayerPrefsManager::SetSensitivity(float value) { ProfileStore::SetReal(SensitivityPref, value); }
int PlayerPrefsManager::GetTutorials() { return ReadCheckedInt(TutorialPref); }
void PlayerPrefsManager::SetTutorials(int value) { ProfileStore::SetInt(TutorialPref, value); }
int PlayerPrefsManager::GetNext() { return ReadCheckedInt(NextPref); }
void PlayerPrefsManager::SetNext(int value) { ProfileStore::SetInt(NextPref, value); }

// std::to_string writes the index in the form IndexAfter accepts, which is how the unlock rule is
// found: index 12 reads "UnlockGun12". A damaged entry gives 3 for gun 0 and 0 for the other guns.
int PlayerPrefsManager::GetUnlockGun(int index) { return ReadCheckedInt(UnlockGunsPref + std::to_string(index)); }
void PlayerPrefsManager::SetUnlockGun(int index, int value) { ProfileStore::SetInt(UnlockGunsPref + std::to_string(index), value); }
int PlayerPrefsManager::GetUnlockCharacter(int index) { return ReadCheckedInt(UnlockCharacterPref + std::to_string(index)); }
// Takes the raw number, not a bool: 3 unlocks, and 0 or any other number reads as locked.
void PlayerPrefsManager::SetUnlockCharacter(int index, int value) {
    ProfileStore::SetInt(UnlockCharacterPref + std::to_string(index), value);
}

// Adds to what is stored: with 100 in the profile, a value of 50 leaves 150, and calling it twice
// leaves 200. GetCash mends a damaged entry first, so the sum starts from a usable amount.
void PlayerPrefsManager::SetCash(int value) { ProfileStore::SetInt(CashPref, SaturatingAdd(GetCash(), value)); }
// The value is widened before it is negated, because the lowest 32-bit number has no positive
// counterpart in 32 bits. Cash may go below zero: 100 less 150 stores -50, which its rule accepts,
// so a caller that wants to refuse a purchase compares the price first.
void PlayerPrefsManager::DeductCash(int value) { ProfileStore::SetInt(CashPref, SaturatingAdd(GetCash(), -std::int64_t(value))); }
void PlayerPrefsManager::SetTotalEnemyKilled(int value) {
    // The value is the number of new kills, not the new total: 40 stored and 3 given makes 43.
    ProfileStore::SetInt(TotalEnemyKilledPref, SaturatingAdd(GetTotalEnemyKilled(), value));
}

// Afterwards entries are missing rather than reset, so cash reads as 0 and the unlock flags as no,
// gun 0 included. First-run values have to be written again by the caller.
void PlayerPrefsManager::DeleteAllData() { ProfileStore::DeleteAll(); }

// No designer fields: the operations above, class-wide, for the runner and tools.
void PlayerPrefsManager::Register(TypeBuilder<PlayerPrefsManager>& t) {
    // The names are plain strings, separate from the methods they stand beside, so renaming a
    // method leaves the name that tools use unchanged. The checked reads, the saving notice and
    // the entries by key have no handler in this list.
    t.Handler("GetFirstRun", &PlayerPrefsManager::GetFirstRun);
    t.Handler("SetFirstRun", &PlayerPrefsManager::SetFirstRun);
    t.Handler("GetIsGDPRSet", &PlayerPrefsManager::GetIsGDPRSet);
    t.Handler("SetIsGDPRSet", &PlayerPrefsManager::SetIsGDPRSet);
    t.Handler("SetGDPRValue", &PlayerPrefsManager::SetGDPRValue);
    t.Handler("GetGDPRValue", &PlayerPrefsManager::GetGDPRValue);
    t.Handler("GetAmbientSound", &PlayerPrefsManager::GetAmbientSound);
    t.Handler("SetAmbientSound", &PlayerPrefsManager::SetAmbientSound);
    t.Handler("GetAmbientMusic", &PlayerPrefsManager::GetAmbientMusic);
    t.Handler("SetAmbientMusic", &PlayerPrefsManager::SetAmbientMusic);
    t.Handler("GetQuality", &PlayerPrefsManager::GetQuality);
    t.Handler("SetQuality", &PlayerPrefsManager::SetQuality);
    t.Handler("GetResolution", &PlayerPrefsManager::GetResolution);
    t.Handler("SetResolution", &PlayerPrefsManager::SetResolution);
    t.Handler("GetIsPlayerNameSet", &PlayerPrefsManager::GetIsPlayerNameSet);
    t.Handler("SetIsPlayerNameSet", &PlayerPrefsManager::SetIsPlayerNameSet);
    t.Handler("GetPlayerName", &PlayerPrefsManager::GetPlayerName);
    t.Handler("SetPlayerName", &PlayerPrefsManager::SetPlayerName);
    t.Handler("GetCash", &PlayerPrefsManager::GetCash);
    t.Handler("GetTotalEnemyKilled", &PlayerPrefsManager::GetTotalEnemyKilled);
    t.Handler("GetMap", &PlayerPrefsManager::GetMap);
    t.Handler("SetSMap", &PlayerPrefsManager::SetSMap);
    t.Handler("GetGameDifficulty", &PlayerPrefsManager::GetGameDifficulty);
    t.Handler("SetGameDifficulty", &PlayerPrefsManager::SetGameDifficulty);
    t.Handler("GetCurrentLevelOfStoryOne", &PlayerPrefsManager::GetCurrentLevelOfStoryOne);
    t.Handler("SetCurrentLevelOfStoryOne", &PlayerPrefsManager::SetCurrentLevelOfStoryOne);
    t.Handler("GetCurrentLevelOfStoryTwo", &PlayerPrefsManager::GetCurrentLevelOfStoryTwo);
    t.Handler("SetCurrentLevelOfStoryTwo", &PlayerPrefsManager::SetCurrentLevelOfStoryTwo);
    t.Handler("GetLevelsOfStory_One", &PlayerPrefsManager::GetLevelsOfStory_One);
    t.Handler("SetLevelsOfStory_One", &PlayerPrefsManager::SetLevelsOfStory_One);
    t.Handler("GetLevelsOfStory_Two", &PlayerPrefsManager::GetLevelsOfStory_Two);
    t.Handler("SetLevelsOfStory_Two", &PlayerPrefsManager::SetLevelsOfStory_Two);
    t.Handler("GetLevelsOfStory_Three", &PlayerPrefsManager::GetLevelsOfStory_Three);
    t.Handler("GetCurrentlySelectedGun", &PlayerPrefsManager::GetCurrentlySelectedGun);
    t.Handler("SetCurrentlySelectedGun", &PlayerPrefsManager::SetCurrentlySelectedGun);
    t.Handler("GetCurrentlySelectedCharacter", &PlayerPrefsManager::GetCurrentlySelectedCharacter);
    t.Handler("SetCurrentlySelectedCharacter", &PlayerPrefsManager::SetCurrentlySelectedCharacter);
    t.Handler("GetCurrentlySelectedSkinPref", &PlayerPrefsManager::GetCurrentlySelectedSkinPref);
    t.Handler("SetCurrentlySelectedSkinPref", &PlayerPrefsManager::SetCurrentlySelectedSkinPref);
    t.Handler("GetRateGame", &PlayerPrefsManager::GetRateGame);
    t.Handler("SetRateGame", &PlayerPrefsManager::SetRateGame);
    t.Handler("GetSensitivity", &PlayerPrefsManager::GetSensitivity);
    t.Handler("SetSensitivity", &PlayerPrefsManager::SetSensitivity);
    t.Handler("GetTutorials", &PlayerPrefsManager::GetTutorials);
    t.Handler("SetTutorials", &PlayerPrefsManager::SetTutorials);
    t.Handler("GetNext", &PlayerPrefsManager::GetNext);
    t.Handler("SetNext", &PlayerPrefsManager::SetNext);
    t.Handler("GetUnlockGun", &PlayerPrefsManager::GetUnlockGun);
    t.Handler("SetUnlockGun", &PlayerPrefsManager::SetUnlockGun);
    t.Handler("GetUnlockCharacter", &PlayerPrefsManager::GetUnlockCharacter);
    t.Handler("SetUnlockCharacter", &PlayerPrefsManager::SetUnlockCharacter);
    // Called by name it still accumulates: an argument of 50 raises the cash by 50 instead of
    // setting it to 50.
    t.Handler("SetCash", &PlayerPrefsManager::SetCash);
    t.Handler("DeductCash", &PlayerPrefsManager::DeductCash);
    t.Handler("SetTotalEnemyKilled", &PlayerPrefsManager::SetTotalEnemyKilled);
    t.Handler("DeleteAllData", &PlayerPrefsManager::DeleteAllData);
}
CW_REGISTER_TYPE(PlayerPrefsManager)

// =============================================================================================
// Entries by key
// =============================================================================================

int PlayerPrefsManager::GetIntEntry(const std::string& key) { return ReadCheckedInt(key); }
void PlayerPrefsManager::SetIntEntry(const std::string& key, int value) { ProfileStore::SetInt(key, value); }
// Reads past the checks, so the sensitivity should be read with GetSensitivity, which keeps it
// between 0.01 and 10.
float PlayerPrefsManager::GetFloatEntry(const std::string& key) { return ProfileStore::GetReal(key); }
void PlayerPrefsManager::SetFloatEntry(const std::string& key, float value) { ProfileStore::SetReal(key, value); }
// Likewise unchecked; GetPlayerName is the way to read the name with its kind verified.
std::string PlayerPrefsManager::GetTextEntry(const std::string& key) { return ProfileStore::GetString(key); }
void PlayerPrefsManager::SetTextEntry(const std::string& key, const std::string& value) { ProfileStore::SetString(key, value); }
// A missing entry gives 0 and so false. A setting that starts on must ask HasEntry first, as
// KillCamSetting::IsOn does.
bool PlayerPrefsManager::GetFlagEntry(const std::string& key) { return ReadCheckedInt(key) == kYes; }
// No is written as an explicit 0 rather than by deleting the entry, which keeps a setting turned
// off distinct from one never set.
void PlayerPrefsManager::SetFlagEntry(const std::string& key, bool on) { ProfileStore::SetInt(key, on ? kYes : 0); }
// Tells only that the key is present, not that its value is of the right kind or in range.
bool PlayerPrefsManager::HasEntry(const std::string& key) { return ProfileStore::HasKey(key); }
// Returns a setting to its default where the reader tests HasEntry: without its entry the kill cam
// is on again.
void PlayerPrefsManager::DeleteEntry(const std::string& key) { ProfileStore::DeleteKey(key); }
// A checked read that mends an entry writes to the store too, so the stamp can move during a read
// and not only after a setter.
std::uint64_t PlayerPrefsManager::ChangeStamp() { return ProfileStore::Changes(); }

}  // namespace cw
