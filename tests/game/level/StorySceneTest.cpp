// The generated story scenes: each loads without a refused field, holds one level root per level
// of its story with the table's settings, and wires every screen the level controller drives.
#include "game/level/LevelLoader.h"
#include "game/level/LevelManager.h"

#include "tests/game/level/LevelTestEngine.h"

#include <set>

namespace cw::test {
namespace {

struct StoryScene {
    const char* scene;
    int story;
    int levels;
};

void PrintTo(const StoryScene& s, std::ostream* os) { *os << s.scene; }

class StorySceneTest : public LevelEngineTest, public ::testing::WithParamInterface<StoryScene> {};

TEST_P(StorySceneTest, LoadsWithEveryLevelAndEveryScreenWired) {
    const StoryScene& s = GetParam();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow(s.scene, &error)) << error;

    auto* loader = GetWorld().FindFirst<LevelLoader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(loader->levels.size(), std::size_t(s.levels));
    for (int n = 1; n <= s.levels; ++n) {
        SceneObject* root = loader->levels[std::size_t(n - 1)].Get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetName(), "Level " + std::to_string(n));
        auto* level = root->GetComponent<LevelManager>();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->environments.size(), EnumNames<Environment>::names.size());
        EXPECT_TRUE(level->playerInsPos);
    }

    GameStateManager* controller = GameStateManager::instance.Get();
    ASSERT_NE(controller, nullptr);
    // Every designer reference but those set at run time.
    for (const FieldInfo& f : controller->GetType().fields) {
        static const std::set<std::string> runTimeOrLater = {"player", "playerInsPoint", "currentActiveLevel", "source",
                                                             "selectedGun"};
        if (f.kind == std::string("reference") && !runTimeOrLater.count(f.name)) {
            EXPECT_FALSE(f.get(*controller).is_null()) << f.name << " is not wired";
        }
    }
    ASSERT_TRUE(controller->gameData);
    EXPECT_EQ(controller->gameData->levelObjectives_StoryOne.size(), 30u);
    EXPECT_EQ(controller->gameData->levelObjectives_StoryTwo.size(), 14u);
}

INSTANTIATE_TEST_SUITE_P(Stories, StorySceneTest,
                         ::testing::Values(StoryScene{"StoryOne_Levels", 1, 30}, StoryScene{"StoryTwo_Levels", 2, 14}),
                         [](const ::testing::TestParamInfo<StoryScene>& info) { return std::string(info.param.scene); });

TEST_F(LevelEngineTest, TheLevelsCarryTheTablesSettings) {
    GameStateManager* controller = LoadStory(1, 9);
    ASSERT_NE(controller, nullptr);
    LevelManager* level = controller->currentActiveLevel.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetSceneObject().GetName(), "Level 9");
    EXPECT_EQ(level->levelEnvironment, Environment::F1RaceTrack);
    EXPECT_FLOAT_EQ(level->windSpeed, -30.0f);
    EXPECT_FALSE(level->useTime);
    const glm::vec3 spawn = level->playerInsPos->GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(spawn, glm::vec3(-25.0f, 20.0f, -60.0f)), 0.0f, 1e-4f);
    // Only the level's own environment is left standing.
    for (std::size_t i = 0; i < level->environments.size(); ++i)
        EXPECT_EQ(level->environments[i]->IsActiveFlag(), i == std::size_t(Environment::F1RaceTrack)) << EnumNames<Environment>::names[i];
}

}  // namespace
}  // namespace cw::test

namespace cw::test {
namespace {

// The level controller's run-time state starts from its defaults in every run: a scene that
// sets it is refused by file, object and field.
TEST_F(LevelEngineTest, ASceneThatSetsTheControllersRunTimeStateIsRefused) {
    TempAssets assets;
    for (const char* field : {R"("timeCheck": true)", R"("player": "@Controller")", R"("seconds": 10)"}) {
        assets.Write("scenes/Bad.json", std::string(R"({"objects": [{"name": "Controller", "components": [
            {"type": "GameStateManager", "fields": {)") + field + "}}]}]}");
        std::string error;
        EXPECT_FALSE(SceneManager::LoadSceneNow("Bad", &error)) << field;
        const std::string name = std::string(field).substr(1, std::string(field).find('"', 1) - 1);
        EXPECT_NE(error.find("scenes/Bad.json: Controller: GameStateManager." + name + ": run-time state, not set by files"),
                  std::string::npos)
            << error;
    }
}

}  // namespace
}  // namespace cw::test
