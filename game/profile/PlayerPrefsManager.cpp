#include "game/profile/PlayerPrefsManager.h"

#include "engine/core/Registry.h"
#include "engine/store/ProfileStore.h"
#include "game/profile/ResolutionStep.h"

#include <limits>

namespace cw {

namespace {

// Sums that leave the 32-bit range stay at its end instead of wrapping to the other sign.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    const std::int64_t sum = std::int64_t(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(sum);
}

}  // namespace

int PlayerPrefsManager::GetFirstRun() { return ProfileStore::GetInt(FirstRunPref); }
void PlayerPrefsManager::SetFirstRun(int value) { ProfileStore::SetInt(FirstRunPref, value); }
int PlayerPrefsManager::GetIsGDPRSet() { return ProfileStore::GetInt(IsGDPRSetPref); }
void PlayerPrefsManager::SetIsGDPRSet(int value) { ProfileStore::SetInt(IsGDPRSetPref, value); }
void PlayerPrefsManager::SetGDPRValue(int value) { ProfileStore::SetInt(GDPRValuePref, value); }
int PlayerPrefsManager::GetGDPRValue() { return ProfileStore::GetInt(GDPRValuePref); }
int PlayerPrefsManager::GetAmbientSound() { return ProfileStore::GetInt(AmbientSoundPref); }
void PlayerPrefsManager::SetAmbientSound(int value) { ProfileStore::SetInt(AmbientSoundPref, value); }
int PlayerPrefsManager::GetAmbientMusic() { return ProfileStore::GetInt(AmbientMusicPref); }
void PlayerPrefsManager::SetAmbientMusic(int value) { ProfileStore::SetInt(AmbientMusicPref, value); }
int PlayerPrefsManager::GetQuality() { return ProfileStore::GetInt(QualityPref); }
void PlayerPrefsManager::SetQuality(int value) { ProfileStore::SetInt(QualityPref, value); }
int PlayerPrefsManager::GetResolution() { return ProfileStore::GetInt(ResolutionPref); }
void PlayerPrefsManager::SetResolution(int value) {
    ProfileStore::SetInt(ResolutionPref, value);
    ResolutionStep::Apply(value);  // a desktop player expects the setting to change the drawing size
}
int PlayerPrefsManager::GetIsPlayerNameSet() { return ProfileStore::GetInt(IsPlayerNameSetPref); }
void PlayerPrefsManager::SetIsPlayerNameSet(int value) { ProfileStore::SetInt(IsPlayerNameSetPref, value); }
std::string PlayerPrefsManager::GetPlayerName() { return ProfileStore::GetString(PlayerNamePref); }
void PlayerPrefsManager::SetPlayerName(const std::string& value) { ProfileStore::SetString(PlayerNamePref, value); }
int PlayerPrefsManager::GetCash() { return ProfileStore::GetInt(CashPref); }
int PlayerPrefsManager::GetTotalEnemyKilled() { return ProfileStore::GetInt(TotalEnemyKilledPref); }
int PlayerPrefsManager::GetMap() { return ProfileStore::GetInt(MapPref); }
void PlayerPrefsManager::SetSMap(int value) { ProfileStore::SetInt(MapPref, value); }
int PlayerPrefsManager::GetGameDifficulty() { return ProfileStore::GetInt(GameDifficultyPref); }
void PlayerPrefsManager::SetGameDifficulty(int value) { ProfileStore::SetInt(GameDifficultyPref, value); }
int PlayerPrefsManager::GetCurrentLevelOfStoryOne() { return ProfileStore::GetInt(CurrentLevelOfStoryOnePref); }
void PlayerPrefsManager::SetCurrentLevelOfStoryOne(int value) { ProfileStore::SetInt(CurrentLevelOfStoryOnePref, value); }
int PlayerPrefsManager::GetCurrentLevelOfStoryTwo() { return ProfileStore::GetInt(CurrentLevelOfStoryTwoPref); }
void PlayerPrefsManager::SetCurrentLevelOfStoryTwo(int value) { ProfileStore::SetInt(CurrentLevelOfStoryTwoPref, value); }
int PlayerPrefsManager::GetLevelsOfStory_One() { return ProfileStore::GetInt(LevelsOfStory_OnePref); }
void PlayerPrefsManager::SetLevelsOfStory_One(int value) { ProfileStore::SetInt(LevelsOfStory_OnePref, value); }
int PlayerPrefsManager::GetLevelsOfStory_Two() { return ProfileStore::GetInt(LevelsOfStory_TwoPref); }
void PlayerPrefsManager::SetLevelsOfStory_Two(int value) { ProfileStore::SetInt(LevelsOfStory_TwoPref, value); }
int PlayerPrefsManager::GetLevelsOfStory_Three() { return ProfileStore::GetInt(LevelsOfStory_ThreePref); }
int PlayerPrefsManager::GetCurrentlySelectedGun() { return ProfileStore::GetInt(CurrentlySelectedGunPref); }
void PlayerPrefsManager::SetCurrentlySelectedGun(int value) { ProfileStore::SetInt(CurrentlySelectedGunPref, value); }
int PlayerPrefsManager::GetCurrentlySelectedCharacter() { return ProfileStore::GetInt(CurrentlySelectedCharacterPref); }
void PlayerPrefsManager::SetCurrentlySelectedCharacter(int value) { ProfileStore::SetInt(CurrentlySelectedCharacterPref, value); }
int PlayerPrefsManager::GetCurrentlySelectedSkinPref() { return ProfileStore::GetInt(CurrentlySelectedSkinPref); }
void PlayerPrefsManager::SetCurrentlySelectedSkinPref(int value) { ProfileStore::SetInt(CurrentlySelectedSkinPref, value); }
int PlayerPrefsManager::GetRateGame() { return ProfileStore::GetInt(RateGamePref); }
void PlayerPrefsManager::SetRateGame(int value) { ProfileStore::SetInt(RateGamePref, value); }
float PlayerPrefsManager::GetSensitivity() { return ProfileStore::GetFloat(SensitivityPref); }
void PlayerPrefsManager::SetSensitivity(float value) { ProfileStore::SetFloat(SensitivityPref, value); }
int PlayerPrefsManager::GetTutorials() { return ProfileStore::GetInt(TutorialPref); }
void PlayerPrefsManager::SetTutorials(int value) { ProfileStore::SetInt(TutorialPref, value); }
int PlayerPrefsManager::GetNext() { return ProfileStore::GetInt(NextPref); }
void PlayerPrefsManager::SetNext(int value) { ProfileStore::SetInt(NextPref, value); }

int PlayerPrefsManager::GetUnlockGun(int index) { return ProfileStore::GetInt(UnlockGunsPref + std::to_string(index)); }
void PlayerPrefsManager::SetUnlockGun(int index, int value) { ProfileStore::SetInt(UnlockGunsPref + std::to_string(index), value); }
int PlayerPrefsManager::GetUnlockCharacter(int index) { return ProfileStore::GetInt(UnlockCharacterPref + std::to_string(index)); }
void PlayerPrefsManager::SetUnlockCharacter(int index, int value) {
    ProfileStore::SetInt(UnlockCharacterPref + std::to_string(index), value);
}

void PlayerPrefsManager::SetCash(int value) { ProfileStore::SetInt(CashPref, SaturatingAdd(GetCash(), value)); }
void PlayerPrefsManager::DeductCash(int value) { ProfileStore::SetInt(CashPref, SaturatingAdd(GetCash(), -std::int64_t(value))); }
void PlayerPrefsManager::SetTotalEnemyKilled(int value) {
    ProfileStore::SetInt(TotalEnemyKilledPref, SaturatingAdd(GetTotalEnemyKilled(), value));
}

void PlayerPrefsManager::DeleteAllData() { ProfileStore::DeleteAll(); }

// No designer fields: the operations above, class-wide, for the runner and tools.
void PlayerPrefsManager::Register(TypeBuilder<PlayerPrefsManager>& t) {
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
    t.Handler("SetCash", &PlayerPrefsManager::SetCash);
    t.Handler("DeductCash", &PlayerPrefsManager::DeductCash);
    t.Handler("SetTotalEnemyKilled", &PlayerPrefsManager::SetTotalEnemyKilled);
    t.Handler("DeleteAllData", &PlayerPrefsManager::DeleteAllData);
}
CW_REGISTER_TYPE(PlayerPrefsManager)

// =============================================================================================
// Entries by key
// =============================================================================================

int PlayerPrefsManager::GetIntEntry(const std::string& key) { return ProfileStore::GetInt(key); }
void PlayerPrefsManager::SetIntEntry(const std::string& key, int value) { ProfileStore::SetInt(key, value); }
float PlayerPrefsManager::GetFloatEntry(const std::string& key) { return ProfileStore::GetFloat(key); }
void PlayerPrefsManager::SetFloatEntry(const std::string& key, float value) { ProfileStore::SetFloat(key, value); }
std::string PlayerPrefsManager::GetTextEntry(const std::string& key) { return ProfileStore::GetString(key); }
void PlayerPrefsManager::SetTextEntry(const std::string& key, const std::string& value) { ProfileStore::SetString(key, value); }
bool PlayerPrefsManager::GetFlagEntry(const std::string& key) { return ProfileStore::GetInt(key) == kYes; }
void PlayerPrefsManager::SetFlagEntry(const std::string& key, bool on) { ProfileStore::SetInt(key, on ? kYes : 0); }
bool PlayerPrefsManager::HasEntry(const std::string& key) { return ProfileStore::HasKey(key); }
void PlayerPrefsManager::DeleteEntry(const std::string& key) { ProfileStore::DeleteKey(key); }

}  // namespace cw
