// The level select screen: a difficulty choice, the level grids of the two stories and a third,
// always locked group with locks that follow the profile, and the story scene's load behind a
// progress overlay. Also offers 50 cash for a rewarded video and leads to the gear screen.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace cw {

class GearSelection;
class InfoDialoge;
class SceneLoad;
class TopBarScript;

class LevelSelect : public Component {
public:
    static void Register(TypeBuilder<LevelSelect>& t);

    // --- designer references and settings ---------------------------------------------------
    // Level buttons in level order. Story one's have the number label as child 0 and the lock
    // as child 1; the others have the lock as child 0.
    std::vector<Ref<SceneObject>> levelsOfStoryOne;
    std::vector<Ref<SceneObject>> levelsOfStoryTwo;
    std::vector<Ref<SceneObject>> levelsOfStoryThree;
    Ref<SceneObject> difficultyScreen;
    Ref<SceneObject> levelsScreenChap1;
    Ref<SceneObject> levelsScreenChap2;
    Ref<SceneObject> levelsScreenChap3;
    Ref<SceneObject> cashDia;
    Ref<GearSelection> gearSelection;
    Ref<SceneObject> levelSelectionScreen;  // this object, taken before the first frame
    std::int32_t levelCounter = 0;          // run time: the level last chosen with LoadLevel
    Ref<TopBarScript> topBar;
    Ref<AudioSource> buttonAudioSource;
    std::string storySceneName_One = "StoryOne_Levels";
    std::string storySceneName_Two = "StoryTwo_Levels";
    std::shared_ptr<SceneLoad> ao;  // run time: the load in progress
    Ref<SceneObject> Loading;
    Ref<Image> loadingRadial;
    Ref<Text> loadingText;
    Ref<InfoDialoge> infoDialoge;

    // --- handlers ----------------------------------------------------------------------------
    void SetDifficulty(int value);
    void SetMap(int value);
    void CheckLocks();
    // Level `id` (from 1) of the stored story; the third group loads nothing.
    void LoadLevel(int id);
    // Story one at the level last chosen; before any choice it does nothing.
    void PlayLevel();
    void GetFreeCoins();
    void YesLevelSelectReward();
    void NoLevelSelectReward();
    void CharacterSelection();
    void NextButton();
    void PreviousButton();

    // --- life cycle --------------------------------------------------------------------------
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

    // The overlay's text for a load progress: whole percent, no sign ("45").
    static std::string ProgressText(float progress);

private:
    void Click();
    // A story scene's load has started and not yet ended: the choices it was started with hold.
    bool IsLoading() const;
    void StartLoading(const std::string& scene);
    Coroutine OpenScene(std::string scene);
    void ShowProgress(float fill, const std::string& shown) const;
};

}  // namespace cw
