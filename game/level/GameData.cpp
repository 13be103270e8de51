#include "game/level/GameData.h"

#include "engine/core/Registry.h"

namespace cw {

// Designer fields (all empty by default): the eight per-level tables of objectives, hints, cash
// and experience for both stories, the player rig prefab, characterPrices, gunPrice.
void GameData::Register(TypeBuilder<GameData>& t) {
    t.Field("levelObjectives_StoryOne", &GameData::levelObjectives_StoryOne);
    t.Field("levelObjectives_StoryTwo", &GameData::levelObjectives_StoryTwo);
    t.Field("levelHints_StoryOne", &GameData::levelHints_StoryOne);
    t.Field("levelHints_StoryTwo", &GameData::levelHints_StoryTwo);
    t.Field("levelCash_StoryOne", &GameData::levelCash_StoryOne);
    t.Field("levelCash_StoryTwo", &GameData::levelCash_StoryTwo);
    t.Field("levelExperience_StoryOne", &GameData::levelExperience_StoryOne);
    t.Field("levelExperience_StoryTwo", &GameData::levelExperience_StoryTwo);
    t.Field("player", &GameData::player);
    t.Field("characterPrices", &GameData::characterPrices);
    t.Field("gunPrice", &GameData::gunPrice);
}
CW_REGISTER_TYPE(GameData)

}  // namespace cw
