#include "game/level/GameData.h"

#include "engine/core/Registry.h"

namespace cw {

// Designer fields (all empty by default): the eight per-level tables of objectives, hints, cash
// and experience for both stories, the player rig prefab, characterPrices, guns (the gun table);
// run time: gunPrice (from the gun table).
void GameData::Register(TypeBuilder<GameData>& t) {
    t.Field("levelObjectives_StoryOne", &GameData::levelObjectives_StoryOne, FieldMode::Designer);
    t.Field("levelObjectives_StoryTwo", &GameData::levelObjectives_StoryTwo, FieldMode::Designer);
    t.Field("levelHints_StoryOne", &GameData::levelHints_StoryOne, FieldMode::Designer);
    t.Field("levelHints_StoryTwo", &GameData::levelHints_StoryTwo, FieldMode::Designer);
    t.Field("levelCash_StoryOne", &GameData::levelCash_StoryOne, FieldMode::Designer);
    t.Field("levelCash_StoryTwo", &GameData::levelCash_StoryTwo, FieldMode::Designer);
    t.Field("levelExperience_StoryOne", &GameData::levelExperience_StoryOne, FieldMode::Designer);
    t.Field("levelExperience_StoryTwo", &GameData::levelExperience_StoryTwo, FieldMode::Designer);
    t.Field("player", &GameData::player, FieldMode::Designer);
    t.Field("characterPrices", &GameData::characterPrices, FieldMode::Designer);
    t.Field("guns", &GameData::guns, FieldMode::Designer);
    t.Field("gunPrice", &GameData::gunPrice, FieldMode::RunTime);
}
CW_REGISTER_TYPE(GameData)

void GameData::OnLoaded() {
    gunPrice.clear();
    if (!guns) return;
    for (const GunEntry& gun : guns->guns) gunPrice.push_back(gun.price);
}

}  // namespace cw
