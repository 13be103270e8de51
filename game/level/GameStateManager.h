// The level controller of a story scene: runs one level run from the briefing through play
// (countdown, pause, sound switches) to its outcome. Other components reach it through `instance`.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/level/GameData.h"
#include "game/level/InfoDialoge.h"
#include "game/level/TextTyper.h"

#include <cstdint>
#include <memory>
#include <string>

namespace cw {

class LevelManager;

class GameStateManager : public Component {
public:
    static void Register(TypeBuilder<GameStateManager>& t);

    // --- class-wide state --------------------------------------------------------------------
    // The controller of the loaded story scene; the one created last wins.
    static inline Ref<GameStateManager> instance;
    // Level completions in this application run; the rating prompt is offered while it is even.
    static inline std::int32_t rateScreenCounter = 1;
    // Set by OkButton and ResumeGame, cleared by PauseGame and the endings (not the time-out).
    static inline bool isGameRunning = false;

    // --- fields, in the designer's order (run-time ones are marked) ---------------------------
    Ref<AudioSource> buttonAudioSource;
    Ref<AudioSource> bgMusicAudioSource;
    std::shared_ptr<GameData> gameData;
    Ref<GameObject> player;          // run time: the rig created at spawn
    Ref<GameObject> playerInsPoint;  // run time: the level's spawn marker
    float windSpeed = 0.0f;          // run time, km/h
    float distance = 0.0f;           // run time, metres
    Ref<GameObject> gameObjectiveScreen;
    Ref<TextTyper> objectiveTextTyperwithOutCutScene;
    Ref<Text> hintText;
    Ref<LevelManager> currentActiveLevel;  // run time
    Ref<GameObject> pauseButton;
    Ref<GameObject> timeBar;
    Ref<GameObject> gameplayScreen;
    // The gun display (SelectedGun) that receives the wind; typed as such once it exists.
    Ref<Component> selectedGun;
    Ref<GameObject> sniperScope;
    bool useTimeLimit = false;  // run time
    Ref<Text> infoGameText;     // its parent object is the small information panel
    Ref<GameObject> levelInfoText;
    Ref<Text> timeText;
    Ref<Text> infoText;
    Ref<Text> killingInfoText;
    float seconds = 59.0f;  // run time: seconds left in the current minute
    float minutes = 0.0f;   // run time: whole minutes left after the current one
    Ref<AudioSource> source;  // run time: the source on this object, for one-shot effects
    ClipRef winEffect;
    ClipRef loseEffect;
    ClipRef alarm;
    bool alarmCheck = false;  // run time
    Ref<GameObject> gamePauseScreen;
    bool timeCheck = false;  // run time: the countdown runs
    // The look-sensitivity setting (SenstivitySettings); typed as such once it exists.
    Ref<Component> sensitivity;
    Ref<Toggle> ambientSound;
    Ref<Toggle> ambientMusic;
    Ref<GameObject> soundOn;
    Ref<GameObject> soundOff;
    Ref<GameObject> musicOn;
    Ref<GameObject> musicOff;
    Ref<GameObject> levelCompletedScreen;
    Ref<GameObject> gameRateScreen;
    std::int32_t levelCash = 0;            // run time
    std::int32_t cashForCurrentLevel = 0;  // run time
    Ref<Text> currentEarnedCash;
    Ref<GameObject> doubleRewardBtn;
    Ref<GameObject> levelFailScreen;
    Ref<Text> timesUpText;
    Ref<GameObject> miniMap;
    bool useMinimap = false;  // run time
    Ref<GameObject> skipLevel;
    Ref<GameObject> doubleReward;
    Ref<InfoDialoge> infoDialoge;
    std::string canvasSceneName = "Menus";
    Ref<GameObject> loading;
    Ref<GameObject> viewAdMenu;
    Ref<Text> countdownText;
    std::int32_t countdownDuration = 3;

    // --- briefing and start of play ------------------------------------------------------------
    // Takes over the level's settings and opens the briefing (called by the level's LevelManager).
    void SetCurrentLevelObjective(LevelManager* currentLevel);
    // The player confirms the briefing: spawn, announce wind or distance, start play.
    void OkButton();
    GameObject* GetScope() const { return sniperScope.Get(); }
    // Sound and music switches from the profile, and the look sensitivity.
    void InitializeSettings();
    void SetInformation(std::string s);
    // Shows `s` in the kill message line on the next frame.
    void ShowKillingText(std::string s);

    // --- countdown ---------------------------------------------------------------------------
    // One frame of the countdown (called each frame for a timed level).
    void TimeDown();
    void TimeFailed();

    // --- pause and the advert countdown -------------------------------------------------------
    void PauseGame();
    void ResumeGame();
    // Starts the on-screen countdown before the interstitial when the ad manager exists.
    void DisplayAds();

    // --- sound and music switches ----------------------------------------------------------
    void OnValueChangeSound();
    void OnValueChangeMusic();
    void TurnSound();
    void TurnMusic();

    // --- general show and hide for scene controls ----------------------------------------------
    void SetTrue(GameObject* target);
    void SetFalse(GameObject* target);
    // Judged by the target's own flag, not its parents'.
    void ToggleObject(GameObject* target);

    // --- life cycle ------------------------------------------------------------------------
    // Claims `instance`.
    void Awake() override;
    void OnEnable() override;
    // Finds `source` and hides the play controls; the level's LevelManager starts later in
    // the same pass and opens the briefing.
    void Start() override;
    void Update() override;

private:
    void PlayClick();
    void SpawnPlayer();
    void AnnounceWindOrDistance();
    Coroutine ShowInterstitialWithCountdown();
    void HandleEscape();
    Coroutine ShowKillingTextNextFrame(std::string s);
};

}  // namespace cw
