// The player's profile: the one gateway to the persistent store. Static operations only, each
// reading or writing one named entry; nothing is cached, so every scene sees a write at once.
// Flags are integers where 3 means yes; any other value, a missing entry included, means no.
#pragma once

#include <cstdint>
#include <string>

namespace cw {

template <class T>
class TypeBuilder;

class PlayerPrefsManager {
public:
    // Every operation below, class-wide, under its own name (the runner's `call` reaches them).
    static void Register(TypeBuilder<PlayerPrefsManager>& t);

    // --- keys ---
    static inline const std::string FirstRunPref = "FirstRun2";
    static inline const std::string IsGDPRSetPref = "IsGDPRSet";
    static inline const std::string GDPRValuePref = "GDPRValue";
    static inline const std::string AmbientSoundPref = "AmbientSound";
    static inline const std::string AmbientMusicPref = "AmbientMusic";
    static inline const std::string QualityPref = "Quality";
    static inline const std::string ResolutionPref = "Resolution";
    static inline const std::string IsPlayerNameSetPref = "IsPlayerNameSet";
    static inline const std::string PlayerNamePref = "PlayerName";
    static inline const std::string CashPref = "Cash";
    static inline const std::string TotalEnemyKilledPref = "TotalEnemyKilled";
    static inline const std::string MapPref = "Map";
    static inline const std::string GameDifficultyPref = "GameDifficulty";
    static inline const std::string CurrentLevelOfStoryOnePref = "CurrentLevelOfStoryOne";
    static inline const std::string CurrentLevelOfStoryTwoPref = "CurrentLevelOfStoryTwo";
    static inline const std::string LevelsOfStory_OnePref = "LevelsOfStory_One";
    static inline const std::string LevelsOfStory_TwoPref = "LevelsOfStory_Two";
    static inline const std::string LevelsOfStory_ThreePref = "LevelsOfStory_Three";
    static inline const std::string CurrentlySelectedGunPref = "CurrentlySelectedGun";
    static inline const std::string CurrentlySelectedCharacterPref = "CurrentlySelectedPlayer";
    static inline const std::string CurrentlySelectedSkinPref = "CurrentlySelectedSkin";
    static inline const std::string RateGamePref = "RateGame";
    static inline const std::string SensitivityPref = "Sensitivity";
    static inline const std::string TutorialPref = "SwipeTut";
    static inline const std::string NextPref = "Next";
    static inline const std::string UnlockGunsPref = "UnlockGun";
    static inline const std::string UnlockCharacterPref = "UnlockCharacter";
    static constexpr int kYes = 3;

    // --- entries ---
    static int GetFirstRun();
    static void SetFirstRun(int value);
    static int GetIsGDPRSet();
    static void SetIsGDPRSet(int value);
    static void SetGDPRValue(int value);
    // Read by the ad manager only, to honour the answer in its requests.
    static int GetGDPRValue();
    static int GetAmbientSound();
    static void SetAmbientSound(int value);
    static int GetAmbientMusic();
    static void SetAmbientMusic(int value);
    static int GetQuality();
    static void SetQuality(int value);
    static int GetResolution();
    static void SetResolution(int value);
    static int GetIsPlayerNameSet();
    static void SetIsPlayerNameSet(int value);
    static std::string GetPlayerName();
    static void SetPlayerName(const std::string& value);
    static int GetCash();
    static int GetTotalEnemyKilled();
    static int GetMap();
    static void SetSMap(int value);
    static int GetGameDifficulty();
    static void SetGameDifficulty(int value);
    static int GetCurrentLevelOfStoryOne();
    static void SetCurrentLevelOfStoryOne(int value);
    static int GetCurrentLevelOfStoryTwo();
    static void SetCurrentLevelOfStoryTwo(int value);
    static int GetLevelsOfStory_One();
    static void SetLevelsOfStory_One(int value);
    static int GetLevelsOfStory_Two();
    static void SetLevelsOfStory_Two(int value);
    static int GetLevelsOfStory_Three();
    static int GetCurrentlySelectedGun();
    static void SetCurrentlySelectedGun(int value);
    static int GetCurrentlySelectedCharacter();
    static void SetCurrentlySelectedCharacter(int value);
    static int GetCurrentlySelectedSkinPref();
    static void SetCurrentlySelectedSkinPref(int value);
    static int GetRateGame();
    static void SetRateGame(int value);
    static float GetSensitivity();
    static void SetSensitivity(float value);
    static int GetTutorials();
    static void SetTutorials(int value);
    static int GetNext();
    static void SetNext(int value);

    // Per-index flags: the key is the prefix followed by the index in decimal (UnlockGun12).
    static int GetUnlockGun(int index);
    static void SetUnlockGun(int index, int value);
    static int GetUnlockCharacter(int index);
    static void SetUnlockCharacter(int index, int value);

    // Accumulating: SetCash and SetTotalEnemyKilled add to the stored value, DeductCash subtracts;
    // a result beyond the 32-bit range stays at the range's end.
    static void SetCash(int value);
    static void DeductCash(int value);
    static void SetTotalEnemyKilled(int value);

    // Removes every entry of the store.
    static void DeleteAllData();

    // --- saving ---
    // When this run's progress cannot be saved, the words that tell the player so, and why; given
    // once (empty text afterwards, and while saving works), so he is told once, not on every screen.
    static std::string TakeNotSavingNotice();

    // --- checked reads ---
    // Every getter above reads through these. An entry the profile knows that holds a value of the
    // wrong kind (text where a number belongs, NULL, a blob), or a number past its range, reads as
    // its first-run value (cash and counts are held at the edge of their range instead); the entry
    // is mended in the store, nothing else is touched, and the log names it. A missing entry still
    // reads as 0, 0.0 or empty text. Keys the profile does not know read as stored.
    static int ReadCheckedInt(const std::string& key);
    static float ReadCheckedFloat(const std::string& key);
    static std::string ReadCheckedText(const std::string& key);
    // The cash a wrong entry reads as: the boot scene's starting cash unless a scene sets another.
    static constexpr int kDefaultStartingCash = 100;

    // --- entries by key: the newer settings' classes (aim, accessibility, kill cam, lifetime
    // figures) name their own keys and reach the store only through these ---------------------
    // A missing entry reads as 0, 0.0 or empty text, like the entries above.
    static int GetIntEntry(const std::string& key);
    static void SetIntEntry(const std::string& key, int value);
    static float GetFloatEntry(const std::string& key);
    static void SetFloatEntry(const std::string& key, float value);
    static std::string GetTextEntry(const std::string& key);
    static void SetTextEntry(const std::string& key, const std::string& value);
    // A flag entry: stored as 3 for yes and 0 for no; any other value reads as no.
    static bool GetFlagEntry(const std::string& key);
    static void SetFlagEntry(const std::string& key, bool on);
    static bool HasEntry(const std::string& key);
    static void DeleteEntry(const std::string& key);
    // Counts every change of the profile (a write, a delete, the store opened anew): a reader
    // that keeps what it read asks this each frame and reads again only when it moved.
    static std::uint64_t ChangeStamp();
};

}  // namespace cw
