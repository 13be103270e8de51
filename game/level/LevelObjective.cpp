/*
 * Fills a level card from a 0-based level index. The current story from PlayerPrefsManager picks
 * which lists of gameData are read, and each label is then filled on its own, so an unset label or
 * an absent entry leaves the rest of the card working. The objective goes through a TextTyper, so
 * it appears over time while the numbers appear at once.
 */
#include "game/level/LevelObjective.h"

#include "engine/core/Registry.h"

#include "engine/core/Log.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {

namespace {
constexpr float kObjectiveTypingDelay = 0.1f;
}  // namespace

// Designer fields: missionCounterText, objectiveText, expText, levelCashText, gameData (all none).
void LevelObjective::Register(TypeBuilder<LevelObjective>& t) {
    t.Field("missionCounterText", &LevelObjective::missionCounterText, FieldMode::Designer);
    t.Field("objectiveText", &LevelObjective::objectiveText, FieldMode::Designer);
    t.Field("expText", &LevelObjective::expText, FieldMode::Designer);
    t.Field("levelCashText", &LevelObjective::levelCashText, FieldMode::Designer);
    t.Field("gameData", &LevelObjective::gameData, FieldMode::Designer);
    t.Handler("SetObjectiveIndex", &LevelObjective::SetObjectiveIndex);
    t.Handler("StopTexting", &LevelObjective::StopTexting);
}
CW_REGISTER_TYPE(LevelObjective)

void LevelObjective::SetObjectiveIndex(int index) {
    // Set ahead of the story and data checks, so the number shows even when nothing else can.
    // Index 4 reads "Mission No. 5".
    if (missionCounterText) missionCounterText->text = "Mission No. " + std::to_string(index + 1);

    const int story = PlayerPrefsManager::GetMap();
    // Another story value leaves the remaining labels with the text they had.
    if (story != 1 && story != 2) return;
    if (!gameData) {
        Warn("no GameData set, the card shows only its number");
        return;
    }
    const bool one = story == 1;
    const std::string* objective = GameData::EntryAt(one ? gameData->levelObjectives_StoryOne : gameData->levelObjectives_StoryTwo, index);
    const std::int32_t* experience = GameData::EntryAt(one ? gameData->levelExperience_StoryOne : gameData->levelExperience_StoryTwo, index);
    const std::int32_t* cash = GameData::EntryAt(one ? gameData->levelCash_StoryOne : gameData->levelCash_StoryTwo, index);
    if (!objective || !experience || !cash)
        Warn("GameData has no complete entry " + std::to_string(index) + " for story " + std::to_string(story));

    // The two-argument StartTexting stops a typing already running, so choosing another card does
    // not mix the letters of two objectives.
    if (objectiveText && objective) objectiveText->StartTexting(*objective, kObjectiveTypingDelay);
    if (expText && experience) expText->text = "Exp +" + std::to_string(*experience);
    if (levelCashText && cash) levelCashText->text = "Reward " + std::to_string(*cash);
}

void LevelObjective::StopTexting() {
    // Letters already typed stay on the card.
    if (objectiveText) objectiveText->Stop();
}

}  // namespace cw
