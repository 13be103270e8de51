// The level controller of a story scene: runs one level run from the briefing through play
// (countdown, pause, sound switches) to its outcome. Other components reach it through `instance`.
#pragma once

#include "engine/core/WorldSlot.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/RegistryFwd.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/level/GameData.h"
#include "game/level/InfoDialoge.h"
#include "game/level/SensitivityControl.h"
#include "game/level/TextTyper.h"
#include "game/level/WindIndicator.h"

#include <cstdint>
#include <memory>
#include <string>

namespace cw {

class AdsManager;
class LevelManager;

class PlayKeys;

class GameStateManager : public Component {
public:
    static void Register(TypeBuilder<GameStateManager>& t);

    // --- class-wide state --------------------------------------------------------------------
    // The controller of the loaded story scene; the one created last wins.
    static inline WorldSlot<Ref<GameStateManager>> instance;
    // Level completions in this application run; the rating prompt is offered while it is even.
    static inline WorldSlot<std::int32_t> rateScreenCounter{1};
    // Set by OkButton and ResumeGame, cleared by PauseGame and the endings (not the time-out).
    static inline WorldSlot<bool> isGameRunning{false};

    // --- fields, in the designer's order (run-time ones are marked) ---------------------------
    Ref<AudioSource> buttonAudioSource;
    Ref<AudioSource> bgMusicAudioSource;
    std::shared_ptr<GameData> gameData;
    Ref<SceneObject> player;          // run time: the rig created at spawn
    Ref<SceneObject> playerInsPoint;  // run time: the level's spawn marker
    float windSpeed = 0.0f;          // run time, km/h
    float distance = 0.0f;           // run time, metres
    Ref<SceneObject> gameObjectiveScreen;
    Ref<TextTyper> objectiveTextTyperwithOutCutScene;
    Ref<Text> hintText;
    Ref<LevelManager> currentActiveLevel;  // run time
    Ref<SceneObject> pauseButton;
    Ref<SceneObject> timeBar;
    Ref<SceneObject> gameplayScreen;
    Ref<WindIndicator> selectedGun;  // the gun display; receives the wind
    Ref<SceneObject> sniperScope;
    bool useTimeLimit = false;  // run time
    Ref<Text> infoGameText;     // its parent object is the small information panel
    Ref<SceneObject> levelInfoText;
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
    Ref<SceneObject> gamePauseScreen;
    bool timeCheck = false;  // run time: the countdown runs
    // The look-sensitivity setting, re-applied to the rig whenever the controller is enabled.
    Ref<SensitivityControl> sensitivity;
    Ref<Toggle> ambientSound;
    Ref<Toggle> ambientMusic;
    Ref<SceneObject> soundOn;
    Ref<SceneObject> soundOff;
    Ref<SceneObject> musicOn;
    Ref<SceneObject> musicOff;
    Ref<SceneObject> levelCompletedScreen;
    Ref<SceneObject> gameRateScreen;
    std::int32_t levelCash = 0;            // run time
    std::int32_t cashForCurrentLevel = 0;  // run time
    Ref<Text> currentEarnedCash;
    Ref<SceneObject> doubleRewardBtn;
    Ref<SceneObject> levelFailScreen;
    Ref<Text> timesUpText;
    Ref<SceneObject> miniMap;
    bool useMinimap = false;  // run time
    Ref<SceneObject> skipLevel;
    Ref<SceneObject> doubleReward;
    Ref<InfoDialoge> infoDialoge;
    std::string canvasSceneName = "Menus";
    Ref<SceneObject> loading;
    Ref<SceneObject> viewAdMenu;
    Ref<Text> countdownText;
    std::int32_t countdownDuration = 3;

    // --- briefing and start of play ------------------------------------------------------------
    // Takes over the level's settings and opens the briefing (called by the level's LevelManager).
    void SetCurrentLevelObjective(LevelManager* currentLevel);
    // The player confirms the briefing: spawn, announce wind or distance, start play.
    void OkButton();
    SceneObject* GetScope() const { return sniperScope.Get(); }
    // Sound and music switches from the profile, and the look sensitivity.
    void InitializeSettings();
    void SetInformation(std::string s);
    // Shows `s` in the kill message line on the next frame.
    void ShowKillingText(std::string s);

    // --- countdown ---------------------------------------------------------------------------
    // One frame of the countdown (called each frame for a timed level).
    void TimeDown();
    void TimeFailed();

    // --- endings ----------------------------------------------------------------------------
    // The first outcome reported in a level run stands: a later report (a citizen dying during
    // the completion delay, a second citizen) changes nothing. Only the skip-level reward may
    // still complete a run that failed or ran out of time.
    enum class RunOutcome { None, Completing, Failing, Surviving, Completed, Failed, TimedOut };
    RunOutcome GetRunOutcome() const { return runOutcome; }
    // The player is playing: confirmed, not paused, and no outcome reported yet. Only then are
    // Space, the arrows and W A S D the game's alone, and only then does losing the window pause.
    bool IsPlaying() const;
    // Whether the player's input reaches the rifle (look, walk, fire, zoom): only while the play
    // screen is on top, never through a screen above it (briefing, pause, end screens, the
    // dialogs over them). With no level controller in the scene (a bare rig) it always does.
    static bool InputReachesRifle();
    // The play screen is shown with no screen of the level over it (briefing, pause, end
    // screens, rating prompt, offers, advert countdown, loading, information dialog).
    bool IsPlayScreenOnTop() const;

    // Stops the countdown and shows the completion or failure screen `time` seconds of game
    // time from now. Virtual, so a level's people can be checked without its screens.
    virtual void LevelCompleted(float time);
    virtual void LevelFailed(float time);
    // The endings themselves (the delayed calls of the two above).
    void LevelCompleted();
    void LevelFailed();
    // The survival ending `time` seconds from now: 30 cash per kill, no unlock, no event.
    void SurvivalComplete(float time, int enemyKillCounter);
    // levelCash + cashForCurrentLevel, held within the 32-bit range.
    int GetTotalCash() const;
    void CalculateCashForLevel(int c);
    void SaveScore(int s);

    // --- rewarded offers ----------------------------------------------------------------------
    void DoubleRewardVideo();
    void DoubleTheReward();
    void SkipLevelWatchVideo();
    void SkipTheLevel();
    void RewardedVideoFailed();

    // --- navigation ---------------------------------------------------------------------------
    void RetryButton();
    void MainMenuButton();
    void LevelsButton();
    void NextButton();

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
    void SetTrue(SceneObject* target);
    void SetFalse(SceneObject* target);
    // Judged by the target's own flag, not its parents'.
    void ToggleObject(SceneObject* target);

    // --- life cycle ------------------------------------------------------------------------
    // Claims `instance`.
    void OnCreated() override;
    void OnEnabled() override;
    // Finds `source` and hides the play controls; the level's LevelManager starts later in
    // the same pass and opens the briefing.
    void OnFirstFrame() override;
    void OnFrame() override;
    // Leaving the scene hands the keys back to the menus' buttons.
    void OnDisabled() override;
    // The window losing its focus during play opens the pause screen, as the pause control does.
    void OnAppPaused(bool paused) override;

private:
    void PlayClick();
    void SpawnPlayer();
    void AnnounceWindOrDistance();
    Coroutine ShowInterstitialWithCountdown();
    void HandleEscape();
    void PauseWhenPadLeaves();
    Coroutine ShowKillingTextNextFrame(std::string s);
    Coroutine SurvivalAfter(float time, int enemyKillCounter);
    // Steps shared by the endings.
    void StopRun();
    void OfferRatingPrompt();
    void SendLevelEvent(const char* what);
    void ShowEndScreen(const Ref<SceneObject>& screen, const ClipRef& sound, bool lowerMusic);
    void ShowLoadingAndResumeTime();

    void HoldPointerWhilePlaying();
    bool wasPlaying = false;  // as HoldPointerWhilePlaying last saw it
    // The play keys' claim in the input chain, while the manager is enabled.
    std::shared_ptr<PlayKeys> playKeys;
    // A video the player asked for that cannot be shown (none loaded yet, one used up) says so
    // in the dialog; the ad manager itself never speaks to the player.
    void ReportFailedVideos(AdsManager& ads);

    RunOutcome runOutcome = RunOutcome::None;
    bool rewardDoubled = false;  // the double reward is paid once per run
    bool videoAsked = false;           // a rewarded video of ours is being shown
    bool reportingFailedVideos = false;  // listening to the manager's failed shows
    std::vector<Ref<SceneObject>> skipDialogHides;  // what the skip-level dialog hides at its close
};

}  // namespace cw
