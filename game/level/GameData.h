// The designer's data asset shared by the story scenes and the menus: per-level tables of both
// stories (0-based: level n uses entry n - 1), the player rig template and the price tables.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/RegistryFwd.h"
#include "engine/scene/Prefab.h"
#include "game/level/GunTable.h"

#include <memory>

#include <cstdint>
#include <string>
#include <vector>

namespace cw {

class GameData : public Asset {
public:
    static void Register(TypeBuilder<GameData>& t);

    // Entry `index` (0-based) of a table, or nullptr when the table is too short for it:
    // designer data may lag behind the levels of a scene.
    template <class T>
    static const T* EntryAt(const std::vector<T>& table, int index) {
        if (index < 0 || index >= static_cast<int>(table.size())) return nullptr;
        return &table[static_cast<std::size_t>(index)];
    }

    // --- per-level tables (30 entries for story one, 14 for story two) ------------------------
    std::vector<std::string> levelObjectives_StoryOne;
    std::vector<std::string> levelObjectives_StoryTwo;
    std::vector<std::string> levelHints_StoryOne;
    std::vector<std::string> levelHints_StoryTwo;
    std::vector<std::int32_t> levelCash_StoryOne;
    std::vector<std::int32_t> levelCash_StoryTwo;
    // Shown on the level card only; nothing accumulates it.
    std::vector<std::int32_t> levelExperience_StoryOne;
    std::vector<std::int32_t> levelExperience_StoryTwo;

    // --- templates and prices --------------------------------------------------------------
    Prefab player;
    std::vector<std::int32_t> characterPrices;
    std::shared_ptr<GunTable> guns;  // the gun table (data/Guns.json)
    // Each gun's price by gun index, taken from `guns` when the asset is loaded.
    std::vector<std::int32_t> gunPrice;

    void OnLoaded() override;
};

}  // namespace cw
