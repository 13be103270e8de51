#include "game/level/LevelLoader.h"

#include "engine/core/Registry.h"

#include "engine/core/Log.h"
#include "game/level/AnalyticsScript.h"
#include "game/profile/PlayerPrefsManager.h"

#include <string>

namespace cw {

// Designer fields: levels (empty), testingGame (false), levelNumber (1).
void LevelLoader::Register(TypeBuilder<LevelLoader>& t) {
    t.Field("levels", &LevelLoader::levels, FieldMode::Designer);
    t.Field("testingGame", &LevelLoader::testingGame, FieldMode::Designer);
    t.Field("levelNumber", &LevelLoader::levelNumber, FieldMode::Designer);
}
CW_REGISTER_TYPE(LevelLoader)

void LevelLoader::OnCreated() {
    for (const auto& level : levels)
        if (level) level->SetShown(false);
}

void LevelLoader::OnFirstFrame() {
    const int story = PlayerPrefsManager::GetMap();
    const int storedLevel = story == 1   ? PlayerPrefsManager::GetCurrentLevelOfStoryOne()
                            : story == 2 ? PlayerPrefsManager::GetCurrentLevelOfStoryTwo()
                                         : 0;
    if (testingGame) {
        ShowLevel(levelNumber, "levelNumber (testing mode)");
    } else if (story == 1 || story == 2) {
        const int shown = ShowLevel(storedLevel, story == 1 ? "CurrentLevelOfStoryOne" : "CurrentLevelOfStoryTwo");
        // The briefing, the unlocking at completion and "next level" all read the stored number:
        // once a bad one has been replaced on screen, the profile must name the level played.
        if (shown != 0 && shown != storedLevel) {
            if (story == 1) PlayerPrefsManager::SetCurrentLevelOfStoryOne(shown);
            else PlayerPrefsManager::SetCurrentLevelOfStoryTwo(shown);
        }
    } else {
        // Nothing is shown then, as the game always did; the log says why the screen is empty.
        Log::Warning("LevelLoader: the stored story (Map) is " + std::to_string(story) +
                     ", not 1 or 2; no level is shown");
    }
    // The event reports what the profile asked for, even when another level had to be shown.
    if (story == 1 || story == 2) SendLevelStartEvent(story, storedLevel);
}

int LevelLoader::ShowLevel(int number, const char* source) {
    if (levels.empty()) {
        Warn("the scene lists no levels");
        return 0;
    }
    int shown = number;
    if (number < 1 || number > static_cast<int>(levels.size())) {
        Warn("" + std::string(source) + " is " + std::to_string(number) + ", outside the levels 1 to " +
                     std::to_string(levels.size()) + " of this scene; showing level 1 instead");
        shown = 1;
    }
    SceneObject* root = levels[static_cast<std::size_t>(shown - 1)].Get();
    if (!root) {
        Warn("level " + std::to_string(shown) + " has no level root set");
        return 0;
    }
    root->SetShown(true);
    return shown;
}

void LevelLoader::SendLevelStartEvent(int story, int storedLevel) const {
    AnalyticsScript* forwarder = AnalyticsScript::instance.Get();
    if (!forwarder) return;  // no forwarder is normal (a scene started on its own)
    forwarder->AddAnalyticsEvent(story == 1 ? "level_start_1" : "level_start_2", {{"level_index", std::to_string(storedLevel)}});
}

}  // namespace cw
