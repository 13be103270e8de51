// The gun table as GameData reads it: the prices come from the table's rows, a file cannot set
// them beside it, and a row the reader does not understand is refused naming the file and key.
#include "engine/scene/Assets.h"
#include "game/level/GameData.h"
#include "game/level/GunTable.h"

#include "tests/game/level/LevelTestEngine.h"

namespace cw::test {
namespace {

class GunTableTest : public LevelEngineTest {
protected:
    TempAssets assets;

    void WriteGuns(const std::string& rows) {
        assets.Write("data/Guns.json", R"({"type": "GunTable", "fields": {"guns": [)" + rows + "]}}");
    }
    // The error a load of `relative` gives, or "" when it loads.
    static std::string LoadError(const std::string& relative) {
        try {
            Assets::LoadDataAsset(relative, nullptr);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(GunTableTest, GameDataTakesEachGunsPriceFromTheTable) {
    WriteGuns(R"({"name": "A", "price": 0, "zoomMinimum": 6, "reticle": "fine"},
                 {"name": "B", "price": 750, "zoomMinimum": null, "reticle": "duplex"})");
    assets.Write("data/Game.json", R"({"type": "GameData", "fields": {"guns": "asset:data/Guns.json"}})");
    auto data = std::dynamic_pointer_cast<GameData>(Assets::LoadDataAsset("data/Game.json", nullptr));
    ASSERT_TRUE(data && data->guns);
    EXPECT_EQ(data->gunPrice, (std::vector<std::int32_t>{0, 750}));
    ASSERT_NE(data->guns->Find(0), nullptr);
    EXPECT_EQ(data->guns->Find(0)->zoomMinimum, 6.0f);
    EXPECT_FALSE(data->guns->Find(1)->zoomMinimum.has_value());
    EXPECT_EQ(data->guns->Find(2), nullptr);
}

TEST_F(GunTableTest, WhatTheTableDoesNotTakeIsRefusedNamingIt) {
    const std::pair<std::string, const char*> cases[] = {
        {R"({"type": "GameData", "fields": {"gunPrice": [0, 600]}})", "GameData.gunPrice: run-time state, not set by files"},
        {R"({"type": "GunTable", "fields": {"guns": [{"name": "A", "prize": 5}]}})", "unknown key \"prize\" in a gun"},
        {R"({"type": "GunTable", "fields": {"guns": [{"name": "A", "price": "cheap"}]}})", "price: expected a whole number"},
        {R"({"type": "GunTable", "fields": {"guns": [{"name": "A", "zoomMinimum": true}]}})", "zoomMinimum: expected a number"},
    };
    for (const auto& [file, message] : cases) {
        assets.Write("data/Bad.json", file);
        const std::string error = LoadError("data/Bad.json");
        EXPECT_NE(error.find("data/Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << "'" << message << "' missing in: " << error;
    }
}

}  // namespace
}  // namespace cw::test
