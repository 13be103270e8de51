#include "game/profile/PlayerPrefsManager.h"

#include "engine/store/PlayerPrefs.h"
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

int PlayerPrefsManager::GetFirstRun() { return PlayerPrefs::GetInt(FirstRunPref); }
void PlayerPrefsManager::SetFirstRun(int value) { PlayerPrefs::SetInt(FirstRunPref, value); }
int PlayerPrefsManager::GetIsGDPRSet() { return PlayerPrefs::GetInt(IsGDPRSetPref); }
void PlayerPrefsManager::SetIsGDPRSet(int value) { PlayerPrefs::SetInt(IsGDPRSetPref, value); }
void PlayerPrefsManager::SetGDPRValue(int value) { PlayerPrefs::SetInt(GDPRValuePref, value); }
int PlayerPrefsManager::GetGDPRValue() { return PlayerPrefs::GetInt(GDPRValuePref); }
int PlayerPrefsManager::GetAmbientSound() { return PlayerPrefs::GetInt(AmbientSoundPref); }
void PlayerPrefsManager::SetAmbientSound(int value) { PlayerPrefs::SetInt(AmbientSoundPref, value); }
int PlayerPrefsManager::GetAmbientMusic() { return PlayerPrefs::GetInt(AmbientMusicPref); }
void PlayerPrefsManager::SetAmbientMusic(int value) { PlayerPrefs::SetInt(AmbientMusicPref, value); }
int PlayerPrefsManager::GetQuality() { return PlayerPrefs::GetInt(QualityPref); }
void PlayerPrefsManager::SetQuality(int value) { PlayerPrefs::SetInt(QualityPref, value); }
int PlayerPrefsManager::GetResolution() { return PlayerPrefs::GetInt(ResolutionPref); }
void PlayerPrefsManager::SetResolution(int value) {
    PlayerPrefs::SetInt(ResolutionPref, value);
    ResolutionStep::Apply(value);  // a desktop player expects the setting to change the drawing size
}
int PlayerPrefsManager::GetIsPlayerNameSet() { return PlayerPrefs::GetInt(IsPlayerNameSetPref); }
void PlayerPrefsManager::SetIsPlayerNameSet(int value) { PlayerPrefs::SetInt(IsPlayerNameSetPref, value); }
std::string PlayerPrefsManager::GetPlayerName() { return PlayerPrefs::GetString(PlayerNamePref); }
void PlayerPrefsManager::SetPlayerName(const std::string& value) { PlayerPrefs::SetString(PlayerNamePref, value); }
int PlayerPrefsManager::GetCash() { return PlayerPrefs::GetInt(CashPref); }
int PlayerPrefsManager::GetTotalEnemyKilled() { return PlayerPrefs::GetInt(TotalEnemyKilledPref); }
int PlayerPrefsManager::GetMap() { return PlayerPrefs::GetInt(MapPref); }
void PlayerPrefsManager::SetSMap(int value) { PlayerPrefs::SetInt(MapPref, value); }
int PlayerPrefsManager::GetGameDifficulty() { return PlayerPrefs::GetInt(GameDifficultyPref); }
void PlayerPrefsManager::SetGameDifficulty(int value) { PlayerPrefs::SetInt(GameDifficultyPref, value); }
int PlayerPrefsManager::GetCurrentLevelOfStoryOne() { return PlayerPrefs::GetInt(CurrentLevelOfStoryOnePref); }
void PlayerPrefsManager::SetCurrentLevelOfStoryOne(int value) { PlayerPrefs::SetInt(CurrentLevelOfStoryOnePref, value); }
int PlayerPrefsManager::GetCurrentLevelOfStoryTwo() { return PlayerPrefs::GetInt(CurrentLevelOfStoryTwoPref); }
void PlayerPrefsManager::SetCurrentLevelOfStoryTwo(int value) { PlayerPrefs::SetInt(CurrentLevelOfStoryTwoPref, value); }
int PlayerPrefsManager::GetLevelsOfStory_One() { return PlayerPrefs::GetInt(LevelsOfStory_OnePref); }
void PlayerPrefsManager::SetLevelsOfStory_One(int value) { PlayerPrefs::SetInt(LevelsOfStory_OnePref, value); }
int PlayerPrefsManager::GetLevelsOfStory_Two() { return PlayerPrefs::GetInt(LevelsOfStory_TwoPref); }
void PlayerPrefsManager::SetLevelsOfStory_Two(int value) { PlayerPrefs::SetInt(LevelsOfStory_TwoPref, value); }
int PlayerPrefsManager::GetLevelsOfStory_Three() { return PlayerPrefs::GetInt(LevelsOfStory_ThreePref); }
int PlayerPrefsManager::GetCurrentlySelectedGun() { return PlayerPrefs::GetInt(CurrentlySelectedGunPref); }
void PlayerPrefsManager::SetCurrentlySelectedGun(int value) { PlayerPrefs::SetInt(CurrentlySelectedGunPref, value); }
int PlayerPrefsManager::GetCurrentlySelectedCharacter() { return PlayerPrefs::GetInt(CurrentlySelectedCharacterPref); }
void PlayerPrefsManager::SetCurrentlySelectedCharacter(int value) { PlayerPrefs::SetInt(CurrentlySelectedCharacterPref, value); }
int PlayerPrefsManager::GetCurrentlySelectedSkinPref() { return PlayerPrefs::GetInt(CurrentlySelectedSkinPref); }
void PlayerPrefsManager::SetCurrentlySelectedSkinPref(int value) { PlayerPrefs::SetInt(CurrentlySelectedSkinPref, value); }
int PlayerPrefsManager::GetRateGame() { return PlayerPrefs::GetInt(RateGamePref); }
void PlayerPrefsManager::SetRateGame(int value) { PlayerPrefs::SetInt(RateGamePref, value); }
float PlayerPrefsManager::GetSensitivity() { return PlayerPrefs::GetFloat(SensitivityPref); }
void PlayerPrefsManager::SetSensitivity(float value) { PlayerPrefs::SetFloat(SensitivityPref, value); }
int PlayerPrefsManager::GetTutorials() { return PlayerPrefs::GetInt(TutorialPref); }
void PlayerPrefsManager::SetTutorials(int value) { PlayerPrefs::SetInt(TutorialPref, value); }
int PlayerPrefsManager::GetNext() { return PlayerPrefs::GetInt(NextPref); }
void PlayerPrefsManager::SetNext(int value) { PlayerPrefs::SetInt(NextPref, value); }

int PlayerPrefsManager::GetUnlockGun(int index) { return PlayerPrefs::GetInt(UnlockGunsPref + std::to_string(index)); }
void PlayerPrefsManager::SetUnlockGun(int index, int value) { PlayerPrefs::SetInt(UnlockGunsPref + std::to_string(index), value); }
int PlayerPrefsManager::GetUnlockCharacter(int index) { return PlayerPrefs::GetInt(UnlockCharacterPref + std::to_string(index)); }
void PlayerPrefsManager::SetUnlockCharacter(int index, int value) {
    PlayerPrefs::SetInt(UnlockCharacterPref + std::to_string(index), value);
}

void PlayerPrefsManager::SetCash(int value) { PlayerPrefs::SetInt(CashPref, SaturatingAdd(GetCash(), value)); }
void PlayerPrefsManager::DeductCash(int value) { PlayerPrefs::SetInt(CashPref, SaturatingAdd(GetCash(), -std::int64_t(value))); }
void PlayerPrefsManager::SetTotalEnemyKilled(int value) {
    PlayerPrefs::SetInt(TotalEnemyKilledPref, SaturatingAdd(GetTotalEnemyKilled(), value));
}

void PlayerPrefsManager::DeleteAllData() { PlayerPrefs::DeleteAll(); }

}  // namespace cw
