/*
 * Runs one level from briefing to ending and on to the next scene, keeping the screens, sound,
 * time scale, stored progress and adverts in step. SetCurrentLevelObjective copies the level's
 * limits and fills the briefing, and OkButton then spawns the player and starts play. From there
 * the per-frame work counts the clock down and watches the pause key, the gamepad and the pointer.
 * Two switches, isGameRunning and timeCheck, together with runOutcome decide whether play is on.
 * An ending first claims runOutcome, so that a later competing report is dropped, and then stops
 * the run, pays out and shows its screen.
 */
#include "game/level/GameStateManager.h"

#include "engine/core/Registry.h"

#include "engine/core/Shown.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsManager.h"
#include "game/level/AnalyticsScript.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayKeys.h"
#include "game/profile/AimSettings.h"
#include "game/profile/PlayerPrefsManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace cw {

// =============================================================================================
// Helpers
// =============================================================================================
namespace {

// A countdown of 3 therefore takes 1.5 real seconds, not 3.
constexpr float kAdvertCountdownStep = 0.5f;  // real seconds between two counts

// A 32-bit float as the announcements print it: general decimal form with up to seven
// significant digits, no trailing zeros, whole values without a point (30, -30, 1000, 12.5).
std::string FormatNumber(float value) {
    char buffer[32];
    // The longest result, such as -1.234567e-38, has 13 characters, so 32 bytes are enough.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    std::string text = buffer;
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

// The padding is decided by the number, not by the text, so the caller must pass digits that match
// it. 9.7 with "9" gives "09", 10.2 with "10" stays "10", and a value just below zero with "0"
// gives "00".
std::string TwoDigits(float value, const std::string& digits) { return (value < 10.0f ? "0" : "") + digits; }

// The ad manager lives in the boot scene's kept objects; a story scene started on its own has
// none, which every caller treats as normal.
AdsManager* Ads() { return AdsManager::instance.Get(); }

// Behind the end screens the scene is all but frozen, not stopped.
constexpr float kEndScreenTimeScale = 0.0000001f;
// ShowEndScreen applies this when its caller asks for quieter music; the survival ending does not
// ask.
constexpr float kEndScreenMusicVolume = 0.05f;
constexpr int kSurvivalCashPerKill = 30;
// The numbers of the last levels, counted from 1. NextButton compares the following level with
// them to choose between reloading the scene and opening the menus.
constexpr int kStoryOneLevels = 30;
constexpr int kStoryTwoLevels = 14;

// True for the pending states (Failing, Completing, Surviving) as well as the final ones, so an
// ending that is still waiting out its delay already blocks others.
bool IsReported(GameStateManager::RunOutcome o) { return o != GameStateManager::RunOutcome::None; }

// Callers do their sum or product in 64 bits and narrow it here, because overflowing a signed int
// is undefined. 2147483647 + 1 comes back as 2147483647 instead of wrapping to a negative amount.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// =============================================================================================
// Registration
// =============================================================================================

// Designer fields: the audio sources, gameData, the screens, texts, toggles and pictures of the
// briefing, play, pause, completion and failure screens, the sounds (winEffect, loseEffect,
// alarm), canvasSceneName ("Menus"), countdownDuration (3). Run-time state, registered so that
// the runner can read and set it and no file sets it: player, playerInsPoint, windSpeed, distance, currentActiveLevel,
// useTimeLimit, seconds (59), minutes (0), source, alarmCheck, timeCheck, levelCash,
// cashForCurrentLevel, useMinimap.
void GameStateManager::Register(TypeBuilder<GameStateManager>& t) {
    // These belong to the class, not to one controller, so they keep their values when a scene is
    // reloaded. The rating prompt depends on that to count endings across runs.
    t.StaticField("instance", &GameStateManager::instance, FieldMode::RunTime);
    t.StaticField("rateScreenCounter", &GameStateManager::rateScreenCounter, FieldMode::RunTime);
    t.StaticField("isGameRunning", &GameStateManager::isGameRunning, FieldMode::RunTime);

    t.Field("buttonAudioSource", &GameStateManager::buttonAudioSource, FieldMode::Designer);
    t.Field("bgMusicAudioSource", &GameStateManager::bgMusicAudioSource, FieldMode::Designer);
    t.Field("gameData", &GameStateManager::gameData, FieldMode::Designer);
    t.Field("player", &GameStateManager::player, FieldMode::RunTime);
    t.Field("playerInsPoint", &GameStateManager::playerInsPoint, FieldMode::RunTime);
    t.Field("windSpeed", &GameStateManager::windSpeed, FieldMode::RunTime);
    t.Field("distance", &GameStateManager::distance, FieldMode::RunTime);
    t.Field("gameObjectiveScreen", &GameStateManager::gameObjectiveScreen, FieldMode::Designer);
    t.Field("objectiveTextTyperwithOutCutScene", &GameStateManager::objectiveTextTyperwithOutCutScene, FieldMode::Designer);
    t.Field("hintText", &GameStateManager::hintText, FieldMode::Designer);
    t.Field("currentActiveLevel", &GameStateManager::currentActiveLevel, FieldMode::RunTime);
    t.Field("pauseButton", &GameStateManager::pauseButton, FieldMode::Designer);
    t.Field("timeBar", &GameStateManager::timeBar, FieldMode::Designer);
    t.Field("gameplayScreen", &GameStateManager::gameplayScreen, FieldMode::Designer);
    t.Field("selectedGun", &GameStateManager::selectedGun, FieldMode::Designer);
    t.Field("sniperScope", &GameStateManager::sniperScope, FieldMode::Designer);
    t.Field("useTimeLimit", &GameStateManager::useTimeLimit, FieldMode::RunTime);
    t.Field("infoGameText", &GameStateManager::infoGameText, FieldMode::Designer);
    t.Field("levelInfoText", &GameStateManager::levelInfoText, FieldMode::Designer);
    t.Field("timeText", &GameStateManager::timeText, FieldMode::Designer);
    t.Field("infoText", &GameStateManager::infoText, FieldMode::Designer);
    t.Field("killingInfoText", &GameStateManager::killingInfoText, FieldMode::Designer);
    t.Field("seconds", &GameStateManager::seconds, FieldMode::RunTime);
    t.Field("minutes", &GameStateManager::minutes, FieldMode::RunTime);
    t.Field("source", &GameStateManager::source, FieldMode::RunTime);
    t.Field("winEffect", &GameStateManager::winEffect, FieldMode::Designer);
    t.Field("loseEffect", &GameStateManager::loseEffect, FieldMode::Designer);
    t.Field("alarm", &GameStateManager::alarm, FieldMode::Designer);
    t.Field("alarmCheck", &GameStateManager::alarmCheck, FieldMode::RunTime);
    t.Field("gamePauseScreen", &GameStateManager::gamePauseScreen, FieldMode::Designer);
    t.Field("timeCheck", &GameStateManager::timeCheck, FieldMode::RunTime);
    t.Field("sensitivity", &GameStateManager::sensitivity, FieldMode::Designer);
    t.Field("ambientSound", &GameStateManager::ambientSound, FieldMode::Designer);
    t.Field("ambientMusic", &GameStateManager::ambientMusic, FieldMode::Designer);
    t.Field("soundOn", &GameStateManager::soundOn, FieldMode::Designer);
    t.Field("soundOff", &GameStateManager::soundOff, FieldMode::Designer);
    t.Field("musicOn", &GameStateManager::musicOn, FieldMode::Designer);
    t.Field("musicOff", &GameStateManager::musicOff, FieldMode::Designer);
    t.Field("levelCompletedScreen", &GameStateManager::levelCompletedScreen, FieldMode::Designer);
    t.Field("gameRateScreen", &GameStateManager::gameRateScreen, FieldMode::Designer);
    t.Field("levelCash", &GameStateManager::levelCash, FieldMode::RunTime);
    t.Field("cashForCurrentLevel", &GameStateManager::cashForCurrentLevel, FieldMode::RunTime);
    t.Field("currentEarnedCash", &GameStateManager::currentEarnedCash, FieldMode::Designer);
    t.Field("doubleRewardBtn", &GameStateManager::doubleRewardBtn, FieldMode::Designer);
    t.Field("levelFailScreen", &GameStateManager::levelFailScreen, FieldMode::Designer);
    t.Field("timesUpText", &GameStateManager::timesUpText, FieldMode::Designer);
    t.Field("miniMap", &GameStateManager::miniMap, FieldMode::Designer);
    t.Field("useMinimap", &GameStateManager::useMinimap, FieldMode::RunTime);
    t.Field("skipLevel", &GameStateManager::skipLevel, FieldMode::Designer);
    t.Field("doubleReward", &GameStateManager::doubleReward, FieldMode::Designer);
    t.Field("infoDialoge", &GameStateManager::infoDialoge, FieldMode::Designer);
    t.Field("canvasSceneName", &GameStateManager::canvasSceneName, FieldMode::Designer);
    t.Field("loading", &GameStateManager::loading, FieldMode::Designer);
    t.Field("viewAdMenu", &GameStateManager::viewAdMenu, FieldMode::Designer);
    t.Field("countdownText", &GameStateManager::countdownText, FieldMode::Designer);
    t.Field("countdownDuration", &GameStateManager::countdownDuration, FieldMode::Designer);

    t.Handler("SetCurrentLevelObjective", &GameStateManager::SetCurrentLevelObjective);
    t.Handler("OkButton", &GameStateManager::OkButton);
    t.Handler("InitializeSettings", &GameStateManager::InitializeSettings);
    t.Handler("SetInformation", &GameStateManager::SetInformation);
    t.Handler("ShowKillingText", &GameStateManager::ShowKillingText);
    t.Handler("TimeDown", &GameStateManager::TimeDown);
    t.Handler("TimeFailed", &GameStateManager::TimeFailed);
    t.Handler("PauseGame", &GameStateManager::PauseGame);
    t.Handler("ResumeGame", &GameStateManager::ResumeGame);
    t.Handler("DisplayAds", &GameStateManager::DisplayAds);
    t.Handler("OnValueChangeSound", &GameStateManager::OnValueChangeSound);
    t.Handler("OnValueChangeMusic", &GameStateManager::OnValueChangeMusic);
    t.Handler("TurnSound", &GameStateManager::TurnSound);
    t.Handler("TurnMusic", &GameStateManager::TurnMusic);
    t.Handler("SetTrue", &GameStateManager::SetTrue);
    t.Handler("SetFalse", &GameStateManager::SetFalse);
    t.Handler("ToggleObject", &GameStateManager::ToggleObject);
    // The parameterless endings carry the names: delayed calls and controls reach them by name.
    t.Handler("LevelCompleted", static_cast<void (GameStateManager::*)()>(&GameStateManager::LevelCompleted));
    // The cast picks the overload without arguments; the name alone would be ambiguous beside the
    // one that takes a delay.
    t.Handler("LevelFailed", static_cast<void (GameStateManager::*)()>(&GameStateManager::LevelFailed));
    t.Handler("SurvivalComplete", &GameStateManager::SurvivalComplete);
    t.Handler("GetTotalCash", &GameStateManager::GetTotalCash);
    t.Handler("CalculateCashForLevel", &GameStateManager::CalculateCashForLevel);
    t.Handler("SaveScore", &GameStateManager::SaveScore);
    t.Handler("DoubleRewardVideo", &GameStateManager::DoubleRewardVideo);
    // DoubleRewardVideo queues this handler by its name as a string, and the handler removes
    // itself by the same string, so a rename has to change all of them. The same holds for
    // SkipTheLevel.
    t.Handler("DoubleTheReward", &GameStateManager::DoubleTheReward);
    t.Handler("SkipLevelWatchVideo", &GameStateManager::SkipLevelWatchVideo);
    t.Handler("SkipTheLevel", &GameStateManager::SkipTheLevel);
    t.Handler("RewardedVideoFailed", &GameStateManager::RewardedVideoFailed);
    t.Handler("RetryButton", &GameStateManager::RetryButton);
    t.Handler("MainMenuButton", &GameStateManager::MainMenuButton);
    t.Handler("LevelsButton", &GameStateManager::LevelsButton);
    t.Handler("NextButton", &GameStateManager::NextButton);
}
CW_REGISTER_TYPE(GameStateManager)

// =============================================================================================
// Life cycle
// =============================================================================================

void GameStateManager::OnCreated() { instance = this; }

// Can run more than once for a controller. The key object is built the first time and joined again
// on later enables, pairing with the Leave in OnDisabled.
void GameStateManager::OnEnabled() {
    InitializeSettings();
    // Asked at each key, so a key pressed between two frames already goes where the state wants it.
    if (!playKeys)
        playKeys = std::make_shared<PlayKeys>([self = Ref<GameStateManager>(this)] {
            // The callback can outlive the controller, so it holds a Ref and answers "not playing"
            // once the controller has gone.
            const GameStateManager* manager = self.Get();
            return manager && manager->IsPlaying();
        });
    PlayKeys::Join(playKeys);
}

// Puts the scene in its waiting state: the clock is off and the play controls are hidden until
// OkButton turns them on. Because it resets timeCheck, play must not be started before this has
// run.
void GameStateManager::OnFirstFrame() {
    timeCheck = false;
    source = GetSceneObject().GetComponent<AudioSource>();
    SetShown(timeBar, false);
    SetShown(pauseButton, false);
    SetShown(gameplayScreen, false);
}

// The order matters. A clock that runs out clears timeCheck first, so a pause key in the same
// frame does nothing. The pad check follows the key, so resuming in the very frame the pad is lost
// still ends paused. The pointer comes last and sees the final state.
void GameStateManager::OnFrame() {
    if (useTimeLimit) TimeDown();
    HandleEscape();
    PauseWhenPadLeaves();
    HoldPointerWhilePlaying();
}

// A disabled controller gets no more frames to free the pointer, so it is released here along with
// the keys.
void GameStateManager::OnDisabled() {
    PlayKeys::Leave(playKeys.get());
    Input::WantPointerHeld(false);
}

// Covers the way out only: coming back to the app leaves the pause screen up until the player
// resumes. Outside play nothing happens, so a briefing or end screen is not covered by the pause
// screen.
void GameStateManager::OnAppPaused(bool paused) {
    if (paused && IsPlaying()) PauseGame();
}

// The mouse pointer is held for looking only while the level is played: the rig holds it (as its
// look settings ask), and every other screen (the briefing, pause, end screens and what covers
// them) frees it here at once. Said every frame and at each change of state, so a press between
// two frames already goes where the new state wants it.
void GameStateManager::HoldPointerWhilePlaying() {
    // The setting counts from the next time play starts or resumes (it is set on the menus' page).
    if (IsPlaying() != wasPlaying) {
        // wasPlaying remembers the last state seen, so the look setting is read once on each
        // change into play and not on every frame.
        wasPlaying = IsPlaying();
        if (wasPlaying) Input::SetLookByDragging(AimSettings::GetLookByDragging());
    }
    if (!IsPlaying()) Input::WantPointerHeld(false);
}

// All three parts are needed. Pausing clears isGameRunning but leaves timeCheck set. TimeFailed
// clears timeCheck but leaves isGameRunning, which is shared by the class and can carry over into
// a reloaded scene. runOutcome covers a run resumed while its ending is still pending.
bool GameStateManager::IsPlaying() const { return isGameRunning && timeCheck && runOutcome == RunOutcome::None; }

// Answers from what is visible, not from the run state: the play screen must be showing and none
// of the screens that can cover it may be. A new overlay that should block the rifle has to be
// added to this list.
bool GameStateManager::IsPlayScreenOnTop() const {
    if (!gameplayScreen || !gameplayScreen->IsActiveInScene()) return false;
    const Ref<SceneObject>* above[] = {&gameObjectiveScreen, &gamePauseScreen, &levelCompletedScreen, &levelFailScreen,
                                       &gameRateScreen,      &skipLevel,       &doubleReward,         &viewAdMenu,
                                       &loading};
    for (const Ref<SceneObject>* screen : above)
        if (*screen && (*screen)->IsActiveInScene()) return false;
    // The dialog component is not itself the visible part, so its menu object is tested instead.
    const InfoDialoge* dialog = infoDialoge.Get();
    return !(dialog && dialog->infoDialogeMenu && dialog->infoDialogeMenu->IsActiveInScene());
}

// A scene without this controller has no screens to get in the way, so input is let through.
bool GameStateManager::InputReachesRifle() {
    const GameStateManager* level = instance.Get();
    return !level || level->IsPlayScreenOnTop();
}


// On the desktop, the pause key (Escape, or a gamepad's menu button, unless rebound) pauses play
// and, on the pause screen, resumes it. Only in the playing and paused states: the briefing and
// the end screens ignore it.
void GameStateManager::HandleEscape() {
    // timeCheck is false before OkButton and after an ending, which shuts out the briefing and the
    // end screens. PauseGame leaves it true, and that is what lets a second press get here and
    // resume.
    if (!Input::Pressed("Pause") || !timeCheck) return;
    if (isGameRunning) PauseGame();
    else if (gamePauseScreen && gamePauseScreen->IsActiveFlag()) ResumeGame();
}

// A pad unplugged during play opens the pause screen, as the pause control does: the player may
// have lost the pad in their hands. A pad plugged in during play is simply used from then on.
void GameStateManager::PauseWhenPadLeaves() {
    if (Input::WasPadUnplugged() && IsPlaying()) PauseGame();
}

// =============================================================================================
// Briefing and start of play
// =============================================================================================

void GameStateManager::SetCurrentLevelObjective(LevelManager* currentLevel) {
    // Done before the null check, so time runs normally even when no level is given. The time
    // scale is global and could otherwise still hold a pause or end screen value.
    Time::SetTimeScale(1.0f);
    if (!currentLevel) {
        Warn("SetCurrentLevelObjective was given no level");
        return;
    }
    // The limits are copied because TimeDown counts seconds and minutes down in place; the level's
    // own values stay as they were set.
    currentActiveLevel = currentLevel;
    useTimeLimit = currentLevel->useTime;
    seconds = currentLevel->seconds;
    minutes = currentLevel->minutes;
    useMinimap = currentLevel->useMinimap;
    playerInsPoint = currentLevel->playerInsPos;
    windSpeed = currentLevel->windSpeed;
    distance = currentLevel->distance;

    SetShown(gameObjectiveScreen, true);

    const int story = PlayerPrefsManager::GetMap();
    // For any other story number the briefing screen is already up, but its texts and levelCash
    // are left as they were.
    if (story != 1 && story != 2) return;
    if (!gameData) {
        Warn("no GameData set, the briefing stays empty");
        return;
    }
    const bool one = story == 1;
    const int level = one ? PlayerPrefsManager::GetCurrentLevelOfStoryOne() : PlayerPrefsManager::GetCurrentLevelOfStoryTwo();
    // Levels are numbered from 1 and the lists from 0, so level 1 reads entry 0. The result is a
    // pointer that may be null, and the code below checks it before use.
    const std::string* objective = GameData::EntryAt(one ? gameData->levelObjectives_StoryOne : gameData->levelObjectives_StoryTwo, level - 1);
    const std::string* hint = GameData::EntryAt(one ? gameData->levelHints_StoryOne : gameData->levelHints_StoryTwo, level - 1);
    const std::int32_t* cash = GameData::EntryAt(one ? gameData->levelCash_StoryOne : gameData->levelCash_StoryTwo, level - 1);
    // Only the designer's testing mode can get here with a level the profile does not name
    // (the level loader puts a bad stored number right): the briefing then stays empty.
    if (!objective || !hint || !cash)
        Warn("GameData has no complete briefing for level " + std::to_string(level) + " of story " +
                     std::to_string(story));
    // Each part is applied on its own, so a missing hint does not hold back the objective text or
    // the cash.
    if (objective && objectiveTextTyperwithOutCutScene) objectiveTextTyperwithOutCutScene->StartTexting(*objective);
    if (hint && hintText) hintText->text = *hint;
    if (cash) levelCash = *cash;
}

// Moves from the briefing into play. Both switches have to be set here, since IsPlaying needs the
// two together, and the briefing must be hidden and the play screen shown before IsPlayScreenOnTop
// lets input reach the rifle.
void GameStateManager::OkButton() {
    timeCheck = true;
    isGameRunning = true;
    SetShown(timeBar, useTimeLimit);
    SetShown(miniMap, useMinimap);
    SetShown(pauseButton, true);
    SetShown(gameObjectiveScreen, false);
    SpawnPlayer();
    SetShown(gameplayScreen, true);
    if (AdsManager* ads = Ads()) ads->RequestBannerAd();
    // The marker is hidden only after SpawnPlayer has taken the position and rotation from it.
    if (LevelManager* level = currentActiveLevel.Get()) SetShown(level->playerInsPos, false);
    // Comes last so that the change into play is noticed at once and the look setting applies from
    // the first moment.
    HoldPointerWhilePlaying();
}

// Places the rig at the level's marker. A missing marker or rig is logged and play goes on, and
// the wind or distance is announced in either case.
void GameStateManager::SpawnPlayer() {
    if (gameData && gameData->player.IsValid()) {
        glm::vec3 position(0.0f);
        // glm takes w first, so this is the identity rotation, not a turn about an axis.
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        if (SceneObject* marker = playerInsPoint.Get()) {
            position = marker->GetTransform().GetPosition();
            rotation = marker->GetTransform().GetRotation();
        } else {
            Warn("the level has no spawn marker, the player starts at the origin");
        }
        player = Spawn(gameData->player, position, rotation);
    } else {
        Warn("GameData names no player rig, nothing is spawned");
    }
    AnnounceWindOrDistance();
}

// Wind wins over distance: with a wind of 5 and a distance of 300 only "Wind : 5" is shown. Zero
// means "not set" for both, while a negative wind still counts as wind.
void GameStateManager::AnnounceWindOrDistance() {
    Text* longLine = levelInfoText ? levelInfoText->GetComponent<Text>() : nullptr;
    if (windSpeed != 0.0f) {
        const std::string wind = FormatNumber(windSpeed);
        if (infoGameText) infoGameText->text = "Wind : " + wind;
        SetShown(levelInfoText, true);
        if (longLine) longLine->text = "Look at the bottom of the Screen. Wind is blowing at the speed of " + wind + "km/h";
        // The gun's indicator is told about wind in this branch alone; for a windless level it is
        // left untouched.
        if (WindIndicator* gun = selectedGun.Get()) gun->SetWind(windSpeed);
    } else if (distance != 0.0f) {
        const std::string metres = FormatNumber(distance);
        if (infoGameText) infoGameText->text = "Distance : " + metres;
        SetShown(levelInfoText, true);
        if (longLine) longLine->text = "Look at the bottom of the Screen. Target is " + metres + " meter away.";
    } else {
        // With nothing to announce, the whole panel around the text is hidden, so no empty frame
        // stays on screen.
        if (infoGameText)
            if (SceneObject* panel = infoGameText->GetSceneObject().GetParent()) panel->SetShown(false);
        SetShown(levelInfoText, false);
    }
}

// The switches must take the stored values before the change handlers run, because those handlers
// write the state of the switch back to the profile. The quiet setter moves a switch without
// reporting a change, so the handlers are called here by hand.
void GameStateManager::InitializeSettings() {
    if (ambientSound) ambientSound->SetOnQuietly(PlayerPrefsManager::GetAmbientSound() == PlayerPrefsManager::kYes);
    OnValueChangeSound();
    if (ambientMusic) ambientMusic->SetOnQuietly(PlayerPrefsManager::GetAmbientMusic() == PlayerPrefsManager::kYes);
    OnValueChangeMusic();
    if (SensitivityControl* look = sensitivity.Get()) look->Init();
    // Both handlers return early in a scene without their switch, before they reach these calls.
    // Repeating them here makes the stored setting take effect there too.
    TurnSound();
    TurnMusic();
}

void GameStateManager::SetInformation(std::string s) {
    if (!infoText) return;
    infoText->text = std::move(s);
    SetShown(infoText, true);
}

// Queues the text for the next frame; the label is looked up then, not now.
void GameStateManager::ShowKillingText(std::string s) { StartRoutine(ShowKillingTextNextFrame(std::move(s))); }

// The string is taken by value so that the coroutine owns it. A reference would dangle, because
// the caller returns before the first wait is over.
Coroutine GameStateManager::ShowKillingTextNextFrame(std::string s) {
    co_await NextFrame{};
    if (!killingInfoText) co_return;
    killingInfoText->text = s;
    SetShown(killingInfoText, true);
}

// =============================================================================================
// Countdown
// =============================================================================================

void GameStateManager::TimeDown() {
    // The clock is off before play and after an ending. It stays on during a pause, where the zero
    // time scale is what holds the countdown still.
    if (!timeCheck) return;
    if (seconds > 0.0f) {
        // May step slightly below zero. With minutes left, the next frame refills it; with none
        // left, the check at the end of this same call ends the run.
        seconds -= Time::DeltaTime();
        const std::string minutesPart = TwoDigits(minutes, FormatNumber(minutes));
        // Printed from the floored value itself: a designer's limit beyond the int range
        // (3e9 seconds) has no int to convert to.
        char wholeSeconds[64];
        // Rounding down keeps 9.7 from printing as 10, and the lower limit turns a small overshoot
        // such as -0.01 into 0 instead of -1.
        std::snprintf(wholeSeconds, sizeof wholeSeconds, "%.0f", std::max(0.0, std::floor(static_cast<double>(seconds))));
        const std::string secondsPart = TwoDigits(seconds, wholeSeconds);
        if (timeText) timeText->text = minutesPart + ":" + secondsPart;
    } else {
        // A minute is refilled with 59 seconds; the display catches up on the next frame.
        seconds = 59.0f;
        // 1:00 runs on as 0:59. With less than a whole minute left both values drop to zero, so a
        // level whose limit is 0:00 fails on its first counted frame.
        if (minutes >= 1.0f) {
            minutes -= 1.0f;
        } else {
            seconds = 0.0f;
            minutes = 0.0f;
        }
    }
    // A clock resumed behind an outcome already reported (a pause during the completion delay)
    // runs out silently: that run has ended another way.
    const bool runEnded = IsReported(runOutcome);
    // alarmCheck makes the alarm sound once for the run, at the first frame with ten seconds or
    // less remaining.
    if (minutes <= 0.0f && seconds <= 10.0f && !alarmCheck && !runEnded) {
        alarmCheck = true;
        if (source && alarm) source->PlayOnce(alarm);
    }
    // The sound is played here because TimeFailed does not play one itself. TimeFailed clears
    // timeCheck, so this cannot be repeated on the next frame.
    if (minutes <= 0.0f && seconds <= 0.0f && !runEnded) {
        if (source && loseEffect) source->PlayOnce(loseEffect);
        TimeFailed();
    }
}

// Ends the run at once, without a pending state. Unlike LevelFailed it does not go through
// ShowEndScreen: time keeps running at full speed, the music keeps its volume and no analytics
// event is sent.
void GameStateManager::TimeFailed() {
    if (IsReported(runOutcome)) return;
    runOutcome = RunOutcome::TimedOut;
    Time::SetTimeScale(1.0f);
    timeCheck = false;
    if (AdsManager* ads = Ads()) ads->DestroyBannerAd();
    SetShown(levelFailScreen, true);
    if (timesUpText) {
        // The failure screen is shared with LevelFailed, which hides this line again, so it has to
        // be turned on here.
        SetShown(timesUpText, true);
        timesUpText->text = "Time Over.";
    }
    if (timeText) timeText->text = "00:00";
    HoldPointerWhilePlaying();
}

// =============================================================================================
// Pause and the advert countdown
// =============================================================================================

void GameStateManager::PauseGame() {
    // timeCheck is left alone on purpose of the pause key: HandleEscape needs it to recognise a
    // paused run. Clearing isGameRunning is enough to make IsPlaying false.
    isGameRunning = false;
    SetShown(gamePauseScreen, true);
    Time::SetTimeScale(0.0f);
    if (AdsManager* ads = Ads()) {
        ads->DestroyBannerAd();
        DisplayAds();
    }
    HoldPointerWhilePlaying();
}

// Sets timeCheck as well as isGameRunning, so it also restarts the clock of a run whose ending is
// pending. IsPlaying stays false in that case because of runOutcome.
void GameStateManager::ResumeGame() {
    Time::SetTimeScale(1.0f);
    timeCheck = true;
    SetShown(gamePauseScreen, false);
    isGameRunning = true;
    if (AdsManager* ads = Ads()) ads->RequestBannerAd();
    HoldPointerWhilePlaying();
}

void GameStateManager::DisplayAds() {
    if (Ads()) StartRoutine(ShowInterstitialWithCountdown());
}

Coroutine GameStateManager::ShowInterstitialWithCountdown() {
    // Real time: the game clock stands still behind the pause screen.
    SetShown(viewAdMenu, true);
    // The number is printed before the test, so 3 shows 3, 2, 1 and 0 with three waits between
    // them. A duration of zero or less is shown once and ends without waiting.
    int counter = countdownDuration;
    while (true) {
        if (countdownText) countdownText->text = "Viewing Advertisement.... " + std::to_string(counter);
        if (counter <= 0) break;
        co_await WaitRealSeconds{kAdvertCountdownStep};
        --counter;
    }
    SetShown(viewAdMenu, false);
    // The manager may have gone while the overlay counted (it never does in play, but a test or a
    // quit can take it away).
    if (AdsManager* ads = Ads(); ads && ads->isAdapterReady) ads->ShowInterstitialAd();
}

// =============================================================================================
// Sound and music switches
// =============================================================================================

void GameStateManager::PlayClick() {
    // When the controller is enabled at scene start its child sources are not enabled yet, and
    // with sound off the click source is hidden: neither can play, and neither is a fault.
    if (AudioSource* click = buttonAudioSource.Get(); click && click->IsLive()) click->Play();
}

void GameStateManager::OnValueChangeSound() {
    // Comes before TurnSound, so the click follows the old state: when sound is being switched on,
    // the source is still hidden and stays silent.
    PlayClick();
    // A scene without the switch must not overwrite the player's stored choice with "off".
    if (!ambientSound) {
        Warn("no sound switch (ambientSound) in this scene; the stored setting is kept");
        return;
    }
    const bool on = ambientSound->on;
    // The setting is stored as kYes or 0, and readers compare with kYes, so any other stored
    // number counts as off.
    PlayerPrefsManager::SetAmbientSound(on ? PlayerPrefsManager::kYes : 0);
    SetShown(soundOn, on);
    SetShown(soundOff, !on);
    TurnSound();
}

void GameStateManager::OnValueChangeMusic() {
    PlayClick();
    if (!ambientMusic) {
        Warn("no music switch (ambientMusic) in this scene; the stored setting is kept");
        return;
    }
    const bool on = ambientMusic->on;
    PlayerPrefsManager::SetAmbientMusic(on ? PlayerPrefsManager::kYes : 0);
    SetShown(musicOn, on);
    SetShown(musicOff, !on);
    TurnMusic();
}

void GameStateManager::TurnSound() {
    // Sound is switched by showing or hiding the object that holds the source. The switch in the
    // scene decides if there is one, otherwise the stored setting does.
    if (buttonAudioSource) buttonAudioSource->GetSceneObject().SetShown(
        ambientSound ? ambientSound->on : PlayerPrefsManager::GetAmbientSound() == PlayerPrefsManager::kYes);
}

void GameStateManager::TurnMusic() {
    // Hiding the object leaves the volume field alone, so this is separate from the lower volume
    // that ShowEndScreen sets.
    if (bgMusicAudioSource) bgMusicAudioSource->GetSceneObject().SetShown(
        ambientMusic ? ambientMusic->on : PlayerPrefsManager::GetAmbientMusic() == PlayerPrefsManager::kYes);
}

// =============================================================================================
// General show and hide
// =============================================================================================

void GameStateManager::SetTrue(SceneObject* target) {
    if (target) target->SetShown(true);
}

void GameStateManager::SetFalse(SceneObject* target) {
    if (target) target->SetShown(false);
}

void GameStateManager::ToggleObject(SceneObject* target) {
    // Flips the object's own flag, so the result does not depend on whether a parent is hidden.
    if (target) target->SetShown(!target->IsActiveFlag());
}

// =============================================================================================
// Endings
// =============================================================================================


int GameStateManager::GetTotalCash() const { return Saturate(std::int64_t{levelCash} + cashForCurrentLevel); }

// Adds to the level's bonus rather than replacing it, so repeated calls build up. GetTotalCash
// puts levelCash on top, and both sums stop at the int limits.
void GameStateManager::CalculateCashForLevel(int c) { cashForCurrentLevel = Saturate(std::int64_t{cashForCurrentLevel} + c); }

void GameStateManager::SaveScore(int s) { PlayerPrefsManager::SetCash(s); }

// Callers set runOutcome first. The pointer is then freed at once instead of at the next frame.
void GameStateManager::StopRun() {
    timeCheck = false;
    isGameRunning = false;
    HoldPointerWhilePlaying();
}

// Claims the run straight away and shows the failure later. In between, the pending state turns
// down other timed endings, and the delayed call reaches the overload without arguments by its
// name.
void GameStateManager::LevelFailed(float time) {
    if (IsReported(runOutcome)) {
        Log::Info("GameStateManager: a failure after this run's outcome was reported changes nothing");
        return;
    }
    runOutcome = RunOutcome::Failing;
    StopRun();
    CallLater("LevelFailed", time);
}

void GameStateManager::LevelCompleted(float time) {
    if (IsReported(runOutcome)) {
        Log::Info("GameStateManager: a completion after this run's outcome was reported changes nothing");
        return;
    }
    runOutcome = RunOutcome::Completing;
    StopRun();
    CallLater("LevelCompleted", time);
}

// Accepts a direct call (None) as well as the delayed one (Failing).
void GameStateManager::LevelFailed() {
    // A delayed failure of an outcome that another report overtook (a skip, say) is dropped.
    if (runOutcome != RunOutcome::None && runOutcome != RunOutcome::Failing) return;
    runOutcome = RunOutcome::Failed;
    StopRun();
    if (AdsManager* ads = Ads()) ads->DestroyBannerAd();
    // For story 1 the event becomes "level_fail_1".
    SendLevelEvent("level_fail_");
    ShowEndScreen(levelFailScreen, loseEffect, true);
    SetShown(timesUpText, false);
}

void GameStateManager::LevelCompleted() {
    // The same gate as for a failure. It also drops a delayed completion once a skip has already
    // completed the run, so cash and progress are not handled twice.
    if (runOutcome != RunOutcome::None && runOutcome != RunOutcome::Completing) return;
    runOutcome = RunOutcome::Completed;
    StopRun();
    // Must come before the counter goes up, because the prompt depends on whether the count is
    // even at this point.
    OfferRatingPrompt();
    if (AdsManager* ads = Ads()) ads->DestroyBannerAd();
    SendLevelEvent("level_complete_");
    ++rateScreenCounter;

    const int story = PlayerPrefsManager::GetMap();
    // Progress moves on only when the level just played is the newest one open. With 5 open,
    // finishing level 5 opens 6, while replaying level 3 changes nothing.
    if (story == 1 && PlayerPrefsManager::GetCurrentLevelOfStoryOne() == PlayerPrefsManager::GetLevelsOfStory_One())
        PlayerPrefsManager::SetLevelsOfStory_One(PlayerPrefsManager::GetLevelsOfStory_One() + 1);
    else if (story == 2 && PlayerPrefsManager::GetCurrentLevelOfStoryTwo() == PlayerPrefsManager::GetLevelsOfStory_Two())
        PlayerPrefsManager::SetLevelsOfStory_Two(PlayerPrefsManager::GetLevelsOfStory_Two() + 1);

    const int total = GetTotalCash();
    if (currentEarnedCash) currentEarnedCash->text = "Cash earned : " + std::to_string(total);
    PlayerPrefsManager::SetCash(total);
    ShowEndScreen(levelCompletedScreen, winEffect, true);
}

// The kill count is fixed at the time of the report and carried through the delay.
void GameStateManager::SurvivalComplete(float time, int enemyKillCounter) {
    if (IsReported(runOutcome)) {
        Log::Info("GameStateManager: a survival ending after this run's outcome was reported changes nothing");
        return;
    }
    runOutcome = RunOutcome::Surviving;
    StopRun();
    StartRoutine(SurvivalAfter(time, enemyKillCounter));
}

Coroutine GameStateManager::SurvivalAfter(float time, int enemyKillCounter) {
    // Waits on the game clock, so a pause during the delay holds the ending back too.
    co_await WaitGameSeconds{time};
    // A rewarded skip can complete the run during the wait; the survival payout is then dropped.
    if (runOutcome != RunOutcome::Surviving) co_return;
    runOutcome = RunOutcome::Completed;
    StopRun();
    if (AdsManager* ads = Ads()) ads->DestroyBannerAd();
    OfferRatingPrompt();
    ++rateScreenCounter;
    // 12 kills pay 360. The reward replaces the level's cash here, and this ending neither opens a
    // level nor sends an event.
    const int reward = Saturate(std::int64_t{enemyKillCounter} * kSurvivalCashPerKill);
    if (currentEarnedCash) currentEarnedCash->text = "Cash earned : " + std::to_string(reward);
    SaveScore(reward);
    ShowEndScreen(levelCompletedScreen, winEffect, false);
}

void GameStateManager::OfferRatingPrompt() {
    // Shown at every second ending: with a count of 0 it appears, with 1 it does not, with 2 it
    // does again. A stored kYes turns it off for good.
    if (PlayerPrefsManager::GetRateGame() != PlayerPrefsManager::kYes && rateScreenCounter % 2 == 0) SetShown(gameRateScreen, true);
}

void GameStateManager::SendLevelEvent(const char* what) {
    AnalyticsScript* analytics = AnalyticsScript::instance.Get();
    if (!analytics) return;
    const int story = PlayerPrefsManager::GetMap();
    if (story != 1 && story != 2) return;
    const int level = story == 1 ? PlayerPrefsManager::GetCurrentLevelOfStoryOne() : PlayerPrefsManager::GetCurrentLevelOfStoryTwo();
    // Completing level 7 of story 2 sends "level_complete_2" with level_index "7". Other story
    // numbers send nothing.
    analytics->AddAnalyticsEvent(what + std::to_string(story), {{"level_index", std::to_string(level)}});
}

void GameStateManager::ShowEndScreen(const Ref<SceneObject>& screen, const ClipRef& sound, bool lowerMusic) {
    SetShown(screen, true);
    if (lowerMusic && bgMusicAudioSource) bgMusicAudioSource->volume = kEndScreenMusicVolume;
    if (source && sound) source->PlayOnce(sound);
    // The time scale is global and stays this low until a navigation button or a new briefing sets
    // it back to 1.
    Time::SetTimeScale(kEndScreenTimeScale);
}

// =============================================================================================
// Rewarded offers
// =============================================================================================

void GameStateManager::DoubleRewardVideo() {
    // The reward is paid in DoubleTheReward, not here. The action and the failure listener are
    // both in place before the video is requested, so an answer that comes at once still finds
    // them.
    AdsManager* ads = Ads();
    if (!ads || !ads->isAdapterReady) {
        if (infoDialoge) infoDialoge->ShowInformation("Video Failed to load", doubleReward.Get());
        return;
    }
    // A video closed early leaves its action queued: another try must not queue a second one,
    // or a single reward would pay twice.
    if (!ads->rewardedSuccess.Contains(*this, "DoubleTheReward")) ads->rewardedSuccess.Add(*this, "DoubleTheReward");
    ReportFailedVideos(*ads);
    ads->ShowRewardedAd();
}

void GameStateManager::DoubleTheReward() {
    // Removed before anything else, so a later rewarded video cannot run this action again.
    if (AdsManager* ads = Ads()) ads->rewardedSuccess.Remove(*this, "DoubleTheReward");
    videoAsked = false;
    // Limits the doubling to once per controller, whatever the number of videos watched.
    if (rewardDoubled) return;
    rewardDoubled = true;
    SetShown(doubleRewardBtn, false);
    const int total = GetTotalCash();
    PlayerPrefsManager::SetCash(total);
    // The doubling is done in 64 bits, so a total near the int limit is capped instead of turning
    // negative.
    if (currentEarnedCash) currentEarnedCash->text = "Cash earned : " + std::to_string(Saturate(std::int64_t{total} * 2));
    if (infoDialoge) infoDialoge->ShowInformation("Doubled the reward", doubleReward.Get());
}

void GameStateManager::SkipLevelWatchVideo() {
    AdsManager* ads = Ads();
    if (!ads || !ads->isAdapterReady) {
        if (infoDialoge) infoDialoge->ShowInformation("Rewarded video can not loaded", skipLevel.Get());
        return;
    }
    // Queued at most once, for the same reason as in DoubleRewardVideo.
    if (!ads->rewardedSuccess.Contains(*this, "SkipTheLevel")) ads->rewardedSuccess.Add(*this, "SkipTheLevel");
    ReportFailedVideos(*ads);
    ads->ShowRewardedAd();
}

void GameStateManager::SkipTheLevel() {
    if (AdsManager* ads = Ads()) ads->rewardedSuccess.Remove(*this, "SkipTheLevel");
    videoAsked = false;
    // A run that is already complete has nothing left to skip.
    if (runOutcome == RunOutcome::Completed) return;
    // The screens handed to the dialog cover the places a skip can be asked from: the briefing,
    // the pause screen, the failure screen and the offer itself.
    skipDialogHides = {gameObjectiveScreen, skipLevel, levelFailScreen, gamePauseScreen};
    if (infoDialoge) infoDialoge->ShowInformation("Level Completed !", skipDialogHides, *this);
    // The reward completes the run whatever was reported before (a failure, the time running out).
    runOutcome = RunOutcome::None;
    LevelCompleted();
}

void GameStateManager::ReportFailedVideos(AdsManager& ads) {
    // Set before the early return, so a second try is armed again although the listener is already
    // there.
    videoAsked = true;
    if (reportingFailedVideos) return;
    // The listener is added once per controller; a second one would need no guard against
    // duplicates only because videoAsked is cleared by the first.
    reportingFailedVideos = true;
    // The manager outlives this scene: the listener holds the controller weakly and does nothing
    // once the scene has gone.
    ads.OnAdFailedToShowEvent.AddListener([self = Ref<GameStateManager>(this)](const HandlerArg&) {
        GameStateManager* c = self.Get();
        // Without this flag the player would be told about failures that no offer on these screens
        // had asked for.
        if (!c || !c->videoAsked) return;
        c->videoAsked = false;
        c->RewardedVideoFailed();
    });
}

void GameStateManager::RewardedVideoFailed() {
    if (infoDialoge) infoDialoge->ShowInformation("No video found! Try again later.");
}

// =============================================================================================
// Navigation
// =============================================================================================

void GameStateManager::ShowLoadingAndResumeTime() {
    // Needed before leaving, because the pause and end screens leave the global time scale at or
    // near zero and the next scene would start with it.
    SetShown(loading, true);
    Time::SetTimeScale(1.0f);
}

void GameStateManager::RetryButton() {
    ShowLoadingAndResumeTime();
    // The value is stored before the reload so that the scene that follows can read it. The other
    // buttons keep the same order.
    PlayerPrefsManager::SetNext(3);
    SceneManager::ReloadActiveScene();
}

void GameStateManager::MainMenuButton() {
    ShowLoadingAndResumeTime();
    PlayerPrefsManager::SetNext(0);
    SceneManager::Open(canvasSceneName);
}

void GameStateManager::LevelsButton() {
    ShowLoadingAndResumeTime();
    PlayerPrefsManager::SetNext(3);
    SceneManager::Open(canvasSceneName);
}

void GameStateManager::NextButton() {
    const int story = PlayerPrefsManager::GetMap();
    // Stays 0 for an unknown story, where no level number is stored.
    int next = 0;
    if (story == 1) {
        next = PlayerPrefsManager::GetCurrentLevelOfStoryOne() + 1;
        // The new number must be stored before the reload, since the fresh scene reads its level
        // from the profile.
        PlayerPrefsManager::SetCurrentLevelOfStoryOne(next);
    } else if (story == 2) {
        next = PlayerPrefsManager::GetCurrentLevelOfStoryTwo() + 1;
        PlayerPrefsManager::SetCurrentLevelOfStoryTwo(next);
    }
    ShowLoadingAndResumeTime();
    PlayerPrefsManager::SetNext(3);
    if (story == 1) {
        // After level 30 the next number is 31, which is past the end, so the menus open instead
        // of another level.
        if (next > kStoryOneLevels) {
            PlayerPrefsManager::SetNext(0);
            SceneManager::Open(canvasSceneName);
        } else {
            SceneManager::ReloadActiveScene();
        }
    } else if (story == 2) {
        // The same test for story two: from level 13 the scene reloads for 14, and from 14 the
        // menus open. Here the value 3 stored above is kept, whereas story one replaces it with 0.
        if (next > kStoryTwoLevels) SceneManager::Open(canvasSceneName);
        else SceneManager::ReloadActiveScene();
    } else {
        Log::Warning("GameStateManager: Next with story " + std::to_string(story) + " stored; nothing to load");
    }
}

}  // namespace cw
