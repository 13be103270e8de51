#include "game/level/GameStateManager.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/Prefab.h"
#include "game/ads/AdsManager.h"
#include "game/level/LevelManager.h"
#include "game/profile/PlayerPrefsManager.h"

#include <cmath>
#include <cstdio>

namespace cw {

// =============================================================================================
// Helpers
// =============================================================================================
namespace {

constexpr float kAdvertCountdownStep = 0.5f;  // real seconds between two counts

// A 32-bit float as the announcements print it: general decimal form with up to seven
// significant digits, no trailing zeros, whole values without a point (30, -30, 1000, 12.5).
std::string FormatNumber(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    std::string text = buffer;
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::string TwoDigits(float value, const std::string& digits) { return (value < 10.0f ? "0" : "") + digits; }

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(const Ref<Text>& text, bool shown) {
    if (text) text->GetSceneObject().SetActive(shown);
}

// The ad manager lives in the boot scene's kept objects; a story scene started on its own has
// none, which every caller treats as normal.
AdsManager* Ads() { return AdsManager::instance.Get(); }

}  // namespace

// =============================================================================================
// Registration
// =============================================================================================

// Designer fields: the audio sources, gameData, the screens, texts, toggles and pictures of the
// briefing, play, pause, completion and failure screens, the sounds (winEffect, loseEffect,
// alarm), canvasSceneName ("Menus"), countdownDuration (3). Run-time fields are registered too so
// that the runner can read them: player, playerInsPoint, windSpeed, distance, currentActiveLevel,
// useTimeLimit, seconds (59), minutes (0), source, alarmCheck, timeCheck, levelCash,
// cashForCurrentLevel, useMinimap.
void GameStateManager::Register(TypeBuilder<GameStateManager>& t) {
    t.StaticField("instance", &GameStateManager::instance);
    t.StaticField("rateScreenCounter", &GameStateManager::rateScreenCounter);
    t.StaticField("isGameRunning", &GameStateManager::isGameRunning);

    t.Field("buttonAudioSource", &GameStateManager::buttonAudioSource);
    t.Field("bgMusicAudioSource", &GameStateManager::bgMusicAudioSource);
    t.Field("gameData", &GameStateManager::gameData);
    t.Field("player", &GameStateManager::player);
    t.Field("playerInsPoint", &GameStateManager::playerInsPoint);
    t.Field("windSpeed", &GameStateManager::windSpeed);
    t.Field("distance", &GameStateManager::distance);
    t.Field("gameObjectiveScreen", &GameStateManager::gameObjectiveScreen);
    t.Field("objectiveTextTyperwithOutCutScene", &GameStateManager::objectiveTextTyperwithOutCutScene);
    t.Field("hintText", &GameStateManager::hintText);
    t.Field("currentActiveLevel", &GameStateManager::currentActiveLevel);
    t.Field("pauseButton", &GameStateManager::pauseButton);
    t.Field("timeBar", &GameStateManager::timeBar);
    t.Field("gameplayScreen", &GameStateManager::gameplayScreen);
    t.Field("selectedGun", &GameStateManager::selectedGun);
    t.Field("sniperScope", &GameStateManager::sniperScope);
    t.Field("useTimeLimit", &GameStateManager::useTimeLimit);
    t.Field("infoGameText", &GameStateManager::infoGameText);
    t.Field("levelInfoText", &GameStateManager::levelInfoText);
    t.Field("timeText", &GameStateManager::timeText);
    t.Field("infoText", &GameStateManager::infoText);
    t.Field("killingInfoText", &GameStateManager::killingInfoText);
    t.Field("seconds", &GameStateManager::seconds);
    t.Field("minutes", &GameStateManager::minutes);
    t.Field("source", &GameStateManager::source);
    t.Field("winEffect", &GameStateManager::winEffect);
    t.Field("loseEffect", &GameStateManager::loseEffect);
    t.Field("alarm", &GameStateManager::alarm);
    t.Field("alarmCheck", &GameStateManager::alarmCheck);
    t.Field("gamePauseScreen", &GameStateManager::gamePauseScreen);
    t.Field("timeCheck", &GameStateManager::timeCheck);
    t.Field("sensitivity", &GameStateManager::sensitivity);
    t.Field("ambientSound", &GameStateManager::ambientSound);
    t.Field("ambientMusic", &GameStateManager::ambientMusic);
    t.Field("soundOn", &GameStateManager::soundOn);
    t.Field("soundOff", &GameStateManager::soundOff);
    t.Field("musicOn", &GameStateManager::musicOn);
    t.Field("musicOff", &GameStateManager::musicOff);
    t.Field("levelCompletedScreen", &GameStateManager::levelCompletedScreen);
    t.Field("gameRateScreen", &GameStateManager::gameRateScreen);
    t.Field("levelCash", &GameStateManager::levelCash);
    t.Field("cashForCurrentLevel", &GameStateManager::cashForCurrentLevel);
    t.Field("currentEarnedCash", &GameStateManager::currentEarnedCash);
    t.Field("doubleRewardBtn", &GameStateManager::doubleRewardBtn);
    t.Field("levelFailScreen", &GameStateManager::levelFailScreen);
    t.Field("timesUpText", &GameStateManager::timesUpText);
    t.Field("miniMap", &GameStateManager::miniMap);
    t.Field("useMinimap", &GameStateManager::useMinimap);
    t.Field("skipLevel", &GameStateManager::skipLevel);
    t.Field("doubleReward", &GameStateManager::doubleReward);
    t.Field("infoDialoge", &GameStateManager::infoDialoge);
    t.Field("canvasSceneName", &GameStateManager::canvasSceneName);
    t.Field("loading", &GameStateManager::loading);
    t.Field("viewAdMenu", &GameStateManager::viewAdMenu);
    t.Field("countdownText", &GameStateManager::countdownText);
    t.Field("countdownDuration", &GameStateManager::countdownDuration);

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
}
CW_REGISTER_TYPE(GameStateManager)

// =============================================================================================
// Life cycle
// =============================================================================================

void GameStateManager::OnCreated() { instance = this; }

void GameStateManager::OnEnabled() { InitializeSettings(); }

void GameStateManager::OnFirstFrame() {
    timeCheck = false;
    source = GetSceneObject().GetComponent<AudioSource>();
    SetShown(timeBar, false);
    SetShown(pauseButton, false);
    SetShown(gameplayScreen, false);
}

void GameStateManager::OnFrame() {
    if (useTimeLimit) TimeDown();
    HandleEscape();
}

// On the desktop, Escape (or a gamepad's menu button) pauses play and, on the pause screen, resumes it.
// Only in the playing and paused states: the briefing and the end screens ignore it.
void GameStateManager::HandleEscape() {
    if (!Input::GetKeyDown(KeyCode::Escape) || !timeCheck) return;
    if (isGameRunning) PauseGame();
    else if (gamePauseScreen && gamePauseScreen->IsActiveFlag()) ResumeGame();
}

// =============================================================================================
// Briefing and start of play
// =============================================================================================

void GameStateManager::SetCurrentLevelObjective(LevelManager* currentLevel) {
    Time::SetTimeScale(1.0f);
    if (!currentLevel) {
        Log::Warning("GameStateManager: SetCurrentLevelObjective was given no level");
        return;
    }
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
    if (story != 1 && story != 2) return;
    if (!gameData) {
        Log::Warning("GameStateManager: no GameData set, the briefing stays empty");
        return;
    }
    const bool one = story == 1;
    const int level = one ? PlayerPrefsManager::GetCurrentLevelOfStoryOne() : PlayerPrefsManager::GetCurrentLevelOfStoryTwo();
    const std::string* objective = GameData::EntryAt(one ? gameData->levelObjectives_StoryOne : gameData->levelObjectives_StoryTwo, level - 1);
    const std::string* hint = GameData::EntryAt(one ? gameData->levelHints_StoryOne : gameData->levelHints_StoryTwo, level - 1);
    const std::int32_t* cash = GameData::EntryAt(one ? gameData->levelCash_StoryOne : gameData->levelCash_StoryTwo, level - 1);
    // Only the designer's testing mode can get here with a level the profile does not name
    // (the level loader puts a bad stored number right): the briefing then stays empty.
    if (!objective || !hint || !cash)
        Log::Warning("GameStateManager: GameData has no complete briefing for level " + std::to_string(level) + " of story " +
                     std::to_string(story));
    if (objective && objectiveTextTyperwithOutCutScene) objectiveTextTyperwithOutCutScene->StartTexting(*objective);
    if (hint && hintText) hintText->text = *hint;
    if (cash) levelCash = *cash;
}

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
    if (LevelManager* level = currentActiveLevel.Get()) SetShown(level->playerInsPos, false);
}

void GameStateManager::SpawnPlayer() {
    if (gameData && gameData->player.IsValid()) {
        glm::vec3 position(0.0f);
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        if (SceneObject* marker = playerInsPoint.Get()) {
            position = marker->GetTransform().GetPosition();
            rotation = marker->GetTransform().GetRotation();
        } else {
            Log::Warning("GameStateManager: the level has no spawn marker, the player starts at the origin");
        }
        player = Spawn(gameData->player, position, rotation);
    } else {
        Log::Warning("GameStateManager: GameData names no player rig, nothing is spawned");
    }
    AnnounceWindOrDistance();
}

void GameStateManager::AnnounceWindOrDistance() {
    Text* longLine = levelInfoText ? levelInfoText->GetComponent<Text>() : nullptr;
    if (windSpeed != 0.0f) {
        const std::string wind = FormatNumber(windSpeed);
        if (infoGameText) infoGameText->text = "Wind : " + wind;
        SetShown(levelInfoText, true);
        if (longLine) longLine->text = "Look at the bottom of the Screen. Wind is blowing at the speed of " + wind + "km/h";
        // The gun display (SelectedGun.SetWind) lands with the combat screens; until then the
        // wind reaches only the texts.
    } else if (distance != 0.0f) {
        const std::string metres = FormatNumber(distance);
        if (infoGameText) infoGameText->text = "Distance : " + metres;
        SetShown(levelInfoText, true);
        if (longLine) longLine->text = "Look at the bottom of the Screen. Target is " + metres + " meter away.";
    } else {
        if (infoGameText)
            if (SceneObject* panel = infoGameText->GetSceneObject().GetParent()) panel->SetActive(false);
        SetShown(levelInfoText, false);
    }
}

void GameStateManager::InitializeSettings() {
    if (ambientSound) ambientSound->SetIsOnWithoutNotify(PlayerPrefsManager::GetAmbientSound() == PlayerPrefsManager::kYes);
    OnValueChangeSound();
    if (ambientMusic) ambientMusic->SetIsOnWithoutNotify(PlayerPrefsManager::GetAmbientMusic() == PlayerPrefsManager::kYes);
    OnValueChangeMusic();
    // The look-sensitivity setting (SenstivitySettings.Init) lands with the settings screen;
    // until then the stored sensitivity is applied by nobody here.
    TurnSound();
    TurnMusic();
}

void GameStateManager::SetInformation(std::string s) {
    if (!infoText) return;
    infoText->text = std::move(s);
    SetShown(infoText, true);
}

void GameStateManager::ShowKillingText(std::string s) { StartRoutine(ShowKillingTextNextFrame(std::move(s))); }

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
    if (!timeCheck) return;
    if (seconds > 0.0f) {
        seconds -= Time::DeltaTime();
        const std::string minutesPart = TwoDigits(minutes, FormatNumber(minutes));
        // Printed from the floored value itself: a designer's limit beyond the int range
        // (3e9 seconds) has no int to convert to.
        char wholeSeconds[64];
        std::snprintf(wholeSeconds, sizeof wholeSeconds, "%.0f", std::max(0.0, std::floor(static_cast<double>(seconds))));
        const std::string secondsPart = TwoDigits(seconds, wholeSeconds);
        if (timeText) timeText->text = minutesPart + ":" + secondsPart;
    } else {
        // A minute is refilled with 59 seconds; the display catches up on the next frame.
        seconds = 59.0f;
        if (minutes >= 1.0f) {
            minutes -= 1.0f;
        } else {
            seconds = 0.0f;
            minutes = 0.0f;
        }
    }
    if (minutes <= 0.0f && seconds <= 10.0f && !alarmCheck) {
        alarmCheck = true;
        if (source && alarm) source->PlayOneShot(alarm);
    }
    if (minutes <= 0.0f && seconds <= 0.0f) {
        if (source && loseEffect) source->PlayOneShot(loseEffect);
        TimeFailed();
    }
}

void GameStateManager::TimeFailed() {
    Time::SetTimeScale(1.0f);
    timeCheck = false;
    if (AdsManager* ads = Ads()) ads->DestroyBannerAd();
    SetShown(levelFailScreen, true);
    if (timesUpText) {
        SetShown(timesUpText, true);
        timesUpText->text = "Time Over.";
    }
    if (timeText) timeText->text = "00:00";
}

// =============================================================================================
// Pause and the advert countdown
// =============================================================================================

void GameStateManager::PauseGame() {
    isGameRunning = false;
    SetShown(gamePauseScreen, true);
    Time::SetTimeScale(0.0f);
    if (AdsManager* ads = Ads()) {
        ads->DestroyBannerAd();
        DisplayAds();
    }
}

void GameStateManager::ResumeGame() {
    Time::SetTimeScale(1.0f);
    timeCheck = true;
    SetShown(gamePauseScreen, false);
    isGameRunning = true;
    if (AdsManager* ads = Ads()) ads->RequestBannerAd();
}

void GameStateManager::DisplayAds() {
    if (Ads()) StartRoutine(ShowInterstitialWithCountdown());
}

Coroutine GameStateManager::ShowInterstitialWithCountdown() {
    // Real time: the game clock stands still behind the pause screen.
    SetShown(viewAdMenu, true);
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
    if (AudioSource* click = buttonAudioSource.Get(); click && click->IsActiveAndEnabled()) click->Play();
}

void GameStateManager::OnValueChangeSound() {
    PlayClick();
    // A scene without the switch must not overwrite the player's stored choice with "off".
    if (!ambientSound) {
        Log::Warning("GameStateManager: no sound switch (ambientSound) in this scene; the stored setting is kept");
        return;
    }
    const bool on = ambientSound->isOn;
    PlayerPrefsManager::SetAmbientSound(on ? PlayerPrefsManager::kYes : 0);
    SetShown(soundOn, on);
    SetShown(soundOff, !on);
    TurnSound();
}

void GameStateManager::OnValueChangeMusic() {
    PlayClick();
    if (!ambientMusic) {
        Log::Warning("GameStateManager: no music switch (ambientMusic) in this scene; the stored setting is kept");
        return;
    }
    const bool on = ambientMusic->isOn;
    PlayerPrefsManager::SetAmbientMusic(on ? PlayerPrefsManager::kYes : 0);
    SetShown(musicOn, on);
    SetShown(musicOff, !on);
    TurnMusic();
}

void GameStateManager::TurnSound() {
    if (buttonAudioSource) buttonAudioSource->GetSceneObject().SetActive(
        ambientSound ? ambientSound->isOn : PlayerPrefsManager::GetAmbientSound() == PlayerPrefsManager::kYes);
}

void GameStateManager::TurnMusic() {
    if (bgMusicAudioSource) bgMusicAudioSource->GetSceneObject().SetActive(
        ambientMusic ? ambientMusic->isOn : PlayerPrefsManager::GetAmbientMusic() == PlayerPrefsManager::kYes);
}

// =============================================================================================
// General show and hide
// =============================================================================================

void GameStateManager::SetTrue(SceneObject* target) {
    if (target) target->SetActive(true);
}

void GameStateManager::SetFalse(SceneObject* target) {
    if (target) target->SetActive(false);
}

void GameStateManager::ToggleObject(SceneObject* target) {
    if (target) target->SetActive(!target->IsActiveFlag());
}

}  // namespace cw
