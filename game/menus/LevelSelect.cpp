#include "game/menus/LevelSelect.h"

#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/level/InfoDialoge.h"
#include "game/menus/GearSelection.h"
#include "game/menus/MenuSupport.h"
#include "game/menus/TopBarScript.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

namespace {

constexpr int kFreeCash = 50;
constexpr const char* kRewardHandler = "YesLevelSelectReward";
// How strongly a locked button's number shows when it is drawn over the lock icon's veil.
constexpr float kLockedNumberAlpha = 0.4f;

// Applies the lock of one story's buttons: levels up to `unlocked` open, the rest locked.
void ApplyLocks(const std::vector<Ref<SceneObject>>& buttons, int unlocked, int lockChild, bool numbered) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SceneObject* button = buttons[i].Get();
        if (!button) continue;
        const int level = int(i) + 1;
        Transform& t = button->GetTransform();
        if (numbered && t.GetChildCount() > 0)
            if (Text* number = t.GetChild(0)->GetSceneObject().GetComponent<Text>()) number->text = std::to_string(level);
        const bool open = level <= unlocked;
        if (lockChild < t.GetChildCount()) t.GetChild(lockChild)->GetSceneObject().SetShown(!open);
        if (Button* b = button->GetComponent<Button>()) b->interactable = open;
        // A number under the lock icon is dimmed by its veil; one drawn after it (story two and
        // the third group) would stand out bright on a locked button, so it dims itself.
        for (int c = lockChild + 1; c < t.GetChildCount(); ++c)
            if (Text* number = t.GetChild(c)->GetSceneObject().GetComponent<Text>()) {
                number->color.a = open ? 1.0f : kLockedNumberAlpha;
                break;
            }
    }
}

}  // namespace

// Designer fields: the three button lists, difficultyScreen, the three grids, cashDia,
// gearSelection, topBar, buttonAudioSource, storySceneName_One ("StoryOne_Levels"),
// storySceneName_Two ("StoryTwo_Levels"), Loading, loadingRadial, loadingText, infoDialoge.
// Run time: levelSelectionScreen, levelCounter (0).
void LevelSelect::Register(TypeBuilder<LevelSelect>& t) {
    t.Field("levelsOfStoryOne", &LevelSelect::levelsOfStoryOne, FieldMode::Designer);
    t.Field("levelsOfStoryTwo", &LevelSelect::levelsOfStoryTwo, FieldMode::Designer);
    t.Field("levelsOfStoryThree", &LevelSelect::levelsOfStoryThree, FieldMode::Designer);
    t.Field("difficultyScreen", &LevelSelect::difficultyScreen, FieldMode::Designer);
    t.Field("levelsScreenChap1", &LevelSelect::levelsScreenChap1, FieldMode::Designer);
    t.Field("levelsScreenChap2", &LevelSelect::levelsScreenChap2, FieldMode::Designer);
    t.Field("levelsScreenChap3", &LevelSelect::levelsScreenChap3, FieldMode::Designer);
    t.Field("cashDia", &LevelSelect::cashDia, FieldMode::Designer);
    t.Field("gearSelection", &LevelSelect::gearSelection, FieldMode::Designer);
    t.Field("levelSelectionScreen", &LevelSelect::levelSelectionScreen, FieldMode::RunTime);
    t.Field("levelCounter", &LevelSelect::levelCounter, FieldMode::RunTime);
    t.Field("topBar", &LevelSelect::topBar, FieldMode::Designer);
    t.Field("buttonAudioSource", &LevelSelect::buttonAudioSource, FieldMode::Designer);
    t.Field("storySceneName_One", &LevelSelect::storySceneName_One, FieldMode::Designer);
    t.Field("storySceneName_Two", &LevelSelect::storySceneName_Two, FieldMode::Designer);
    t.Field("Loading", &LevelSelect::Loading, FieldMode::Designer);
    t.Field("loadingRadial", &LevelSelect::loadingRadial, FieldMode::Designer);
    t.Field("loadingText", &LevelSelect::loadingText, FieldMode::Designer);
    t.Field("infoDialoge", &LevelSelect::infoDialoge, FieldMode::Designer);
    t.Handler("SetDifficulty", &LevelSelect::SetDifficulty);
    t.Handler("SetMap", &LevelSelect::SetMap);
    t.Handler("CheckLocks", &LevelSelect::CheckLocks);
    t.Handler("LoadLevel", &LevelSelect::LoadLevel);
    t.Handler("PlayLevel", &LevelSelect::PlayLevel);
    t.Handler("GetFreeCoins", &LevelSelect::GetFreeCoins);
    t.Handler(kRewardHandler, &LevelSelect::YesLevelSelectReward);
    t.Handler("NoLevelSelectReward", &LevelSelect::NoLevelSelectReward);
    t.Handler("CharacterSelection", &LevelSelect::CharacterSelection);
    t.Handler("NextButton", &LevelSelect::NextButton);
    t.Handler("PreviousButton", &LevelSelect::PreviousButton);
}
CW_REGISTER_TYPE(LevelSelect)

void LevelSelect::Click() { menus::PlayClick(buttonAudioSource); }

// --- opening and locks --------------------------------------------------------------------------

void LevelSelect::OnEnabled() {
    if (TopBarScript* bar = topBar.Get()) bar->Initialization();
    // Read again at each opening, so levels unlocked since the last visit show as open.
    CheckLocks();
    SetShown(difficultyScreen, true);
    SetShown(levelsScreenChap1, false);
}

void LevelSelect::OnFirstFrame() { levelSelectionScreen.Reset(&GetSceneObject()); }

void LevelSelect::CheckLocks() {
    // Buttons of the first story carry their number as child 0 and the lock as child 1. The other
    // two lists have no number to fill in, and their lock is child 0.
    ApplyLocks(levelsOfStoryOne, PlayerPrefsManager::GetLevelsOfStory_One(), 1, true);
    ApplyLocks(levelsOfStoryTwo, PlayerPrefsManager::GetLevelsOfStory_Two(), 0, false);
    ApplyLocks(levelsOfStoryThree, PlayerPrefsManager::GetLevelsOfStory_Three(), 0, false);
}

// --- choosing -----------------------------------------------------------------------------------

void LevelSelect::SetDifficulty(int value) {
    Click();
    if (IsLoading()) return;
    PlayerPrefsManager::SetGameDifficulty(value);
    SetShown(difficultyScreen, false);
    SetShown(levelsScreenChap1, true);
}

void LevelSelect::SetMap(int value) {
    Click();
    // The story scene being loaded reads "Map" when it starts: a tab pressed meanwhile would open
    // it with another story's level.
    if (IsLoading()) return;
    PlayerPrefsManager::SetSMap(value);
    SetShown(difficultyScreen, false);
    if (value == 1) SetShown(levelsScreenChap1, true);
    else if (value == 2) SetShown(levelsScreenChap2, true);
    else if (value == 3) SetShown(levelsScreenChap3, true);
}

void LevelSelect::LoadLevel(int id) {
    Click();
    // Once a story scene is on its way, the level it opens is the one pressed first.
    if (IsLoading()) return;
    switch (PlayerPrefsManager::GetMap()) {
        case 1:
            levelCounter = id;
            PlayerPrefsManager::SetCurrentLevelOfStoryOne(id);
            StartLoading(storySceneName_One);
            break;
        case 2:
            levelCounter = id;
            PlayerPrefsManager::SetCurrentLevelOfStoryTwo(id);
            StartLoading(storySceneName_Two);
            break;
        default: break;  // the third group has no scene
    }
}

void LevelSelect::PlayLevel() {
    if (IsLoading()) return;
    // Level 0 exists in no story: a story scene loaded for it would show no level at all.
    if (levelCounter < 1) {
        Log::Warning("LevelSelect: PlayLevel before a level was chosen; nothing is started");
        return;
    }
    PlayerPrefsManager::SetCurrentLevelOfStoryOne(levelCounter);
    StartLoading(storySceneName_One);
}

// --- loading ------------------------------------------------------------------------------------

bool LevelSelect::IsLoading() const { return ao && !ao->IsDone(); }

void LevelSelect::StartLoading(const std::string& scene) {
    // A second load would wait at 0.9 behind the first for ever; one press is enough.
    if (IsLoading()) return;
    StartRoutine(OpenScene(scene));
}

// The fraction is cut off, not rounded: 0.456 gives 45.6 and shows as "45".
std::string LevelSelect::ProgressText(float progress) { return std::to_string(int(progress * 100.0f)); }

void LevelSelect::ShowProgress(float fill, const std::string& shown) const {
    if (Image* radial = loadingRadial.Get()) radial->SetFillAmount(fill);
    menus::SetText(loadingText, shown);
}

Coroutine LevelSelect::OpenScene(std::string scene) {
    ao = SceneManager::OpenInBackground(scene);
    SetShown(Loading, true);
    ShowProgress(0.0f, "");
    // Held at 0.9 until the overlay has shown its end; then the story scene may take over.
    ao->allowSwitch = false;
    while (!ao->IsDone()) {
        const float progress = ao->GetProgress();
        ShowProgress(progress, ProgressText(progress));
        if (progress == 0.9f) {
            ShowProgress(1.0f, "100");
            ao->allowSwitch = true;
        }
        co_await NextFrame{};
    }
    if (!ao->GetError().empty()) {
        // The menu stays: without this the overlay would cover it for good.
        Log::Error("LevelSelect: " + scene + " could not be loaded: " + ao->GetError());
        SetShown(Loading, false);
    }
}

// --- free cash and the gear screen --------------------------------------------------------------

void LevelSelect::GetFreeCoins() {
    Click();
    AdsManager* ads = AdsManager::instance.Get();
    // A missing manager and an ad that is not ready are treated alike: the player gets the "no
    // video" message and nothing is subscribed.
    if (!ads || !ads->isAdapterReady) {
        NoLevelSelectReward();
        return;
    }
    // Subscribed before the ad is shown, so a reward reported straight away still finds its
    // handler.
    ads->rewardedSuccess.Add(*this, kRewardHandler);
    ads->ShowRewardedAd();
}

void LevelSelect::YesLevelSelectReward() {
    // Drops the subscription that led here, so that a later ad's success is not paid through it as
    // well.
    if (AdsManager* ads = AdsManager::instance.Get()) ads->rewardedSuccess.Remove(*this, kRewardHandler);
    PlayerPrefsManager::SetCash(kFreeCash);
    SetShown(cashDia, false);
    if (InfoDialoge* info = infoDialoge.Get()) info->ShowInformation("You received coins 50 cash");
    if (TopBarScript* bar = topBar.Get()) bar->Initialization();
}

void LevelSelect::NoLevelSelectReward() {
    SetShown(cashDia, false);
    if (InfoDialoge* info = infoDialoge.Get()) info->ShowInformation("No video found! Try again later.");
}

void LevelSelect::OnDestroyed() {
    // One press of the free-cash button adds one subscription, and an ad that ends without a
    // reward leaves its own in place. There may thus be several, so removal repeats until Remove
    // reports that none is left.
    if (AdsManager* ads = AdsManager::instance.Get())
        while (ads->rewardedSuccess.Remove(*this, kRewardHandler)) {
        }
}

void LevelSelect::CharacterSelection() {
    GearSelection* gear = gearSelection.Get();
    if (!gear) return;
    // This screen's own object even before its first frame has named it.
    SceneObject* self = levelSelectionScreen ? levelSelectionScreen.Get() : &GetSceneObject();
    gear->TakeMyReference(self);
    self->SetShown(false);
    gear->GetSceneObject().SetShown(true);
}

void LevelSelect::NextButton() { Click(); }

void LevelSelect::PreviousButton() { Click(); }

}  // namespace cw
