/*
 * Hands the chosen story and level to the story scene through the profile, so both are stored
 * before the load is requested.
 */
#include "game/menus/QuickPlay.h"

#include "engine/core/Registry.h"

#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/profile/PlayerPrefsManager.h"

#include <algorithm>

namespace cw {

// Designer fields: storyOneScene ("StoryOne_Levels"), storyTwoScene ("StoryTwo_Levels").
// Handler: PlayStory(int).
void QuickPlay::Register(TypeBuilder<QuickPlay>& t) {
    t.Field("storyOneScene", &QuickPlay::storyOneScene);
    t.Field("storyTwoScene", &QuickPlay::storyTwoScene);
    t.Handler("PlayStory", &QuickPlay::PlayStory);
}
CW_REGISTER_TYPE(QuickPlay)

void QuickPlay::PlayStory(int story) {
    // Refused before anything is written, so a bad number leaves the stored story and level
    // untouched.
    if (story != 1 && story != 2) {
        Warn("there is no story " + std::to_string(story));
        return;
    }
    PlayerPrefsManager::SetSMap(story);
    if (story == 1) {
        // A stored 0 becomes level 1, while a stored 7 stays 7.
        PlayerPrefsManager::SetCurrentLevelOfStoryOne(std::max(1, PlayerPrefsManager::GetLevelsOfStory_One()));
    } else {
        PlayerPrefsManager::SetCurrentLevelOfStoryTwo(std::max(1, PlayerPrefsManager::GetLevelsOfStory_Two()));
    }
    // Restores normal speed before loading, in case time was paused or slowed.
    Time::SetTimeScale(1.0f);
    SceneManager::LoadScene(story == 1 ? storyOneScene : storyTwoScene);
}

}  // namespace cw
