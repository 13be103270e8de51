// The generated story scenes: each loads without a refused field, holds one level root per level
// of its story with the table's settings, and wires every screen the level controller drives; the
// places are solid and reach the fog.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelManager.h"

#include "tests/game/level/LevelTestEngine.h"

#include <cmath>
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

// Every building, vehicle, wall and prop of every place is solid: each drawn piece has a collider
// of its own, but for the sky's (stars, planets), which stand far off.
TEST_P(StorySceneTest, EveryPieceOfEveryPlaceIsSolid) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam().scene, &error)) << error;
    SceneObject* places = GetWorld().Find("Environments");
    ASSERT_NE(places, nullptr);
    int pieces = 0;
    for (MeshRenderer* r : places->FindAllInChildren<MeshRenderer>(true)) {
        ++pieces;
        if (r->GetSceneObject().GetComponent<Collider>()) continue;
        EXPECT_GT(glm::length(r->GetTransform().GetPosition()), 500.0f)
            << r->GetSceneObject().GetPath() << " is drawn but not solid";
    }
    EXPECT_GT(pieces, 3000);
}

// No edge of the world shows: from every level's spawn, looking at the ground where the view ends
// (the camera's far distance) in any direction meets the world (its ground, sea, hills, skyline or
// walls), and there the place's fog leaves at most 5 % of what stands, its sky's horizon and
// underside the fog's own colour. A place without fog is open space, dark all round.
TEST_P(StorySceneTest, FromEverySpawnTheWorldReachesTheFog) {
    const StoryScene& s = GetParam();
    for (int n = 1; n <= s.levels; ++n) {
        SCOPED_TRACE(std::string(s.scene) + " level " + std::to_string(n));
        GameStateManager* c = LoadStory(s.story, n);
        ASSERT_NE(c, nullptr);
        c->OkButton();
        Frames(1);
        const Camera* eye = Camera::Primary();
        ASSERT_NE(eye, nullptr);
        const RenderSettings* look = RenderSettings::Current();
        ASSERT_NE(look, nullptr) << "the place has no sky of its own";
        ASSERT_EQ(&look->GetSceneObject(), c->currentActiveLevel->environments[std::size_t(c->currentActiveLevel->levelEnvironment)].Get());
        if (!look->fog) {
            for (const glm::vec4& sky : {look->skyTopColor, look->skyHorizonColor, look->skyGroundColor})
                EXPECT_LT(std::max({sky.r, sky.g, sky.b}), 0.05f) << "a place without fog is not dark space";
            continue;
        }
        const float far = eye->GetLens().farDistance;
        EXPECT_LE(std::exp(-look->fogDensity * far), 0.05f) << "the fog is too thin to hide the far end of the view";
        EXPECT_EQ(look->skyHorizonColor, look->fogColor);
        EXPECT_EQ(look->skyGroundColor, look->fogColor);
        const glm::vec3 from = eye->GetTransform().GetPosition();
        for (int bearing = 0; bearing < 360; bearing += 5) {
            const float a = glm::radians(float(bearing));
            const glm::vec3 end(from.x + 0.98f * far * std::sin(a), 0.0f, from.z + 0.98f * far * std::cos(a));
            EXPECT_TRUE(Physics::CastRay(from, end - from, glm::distance(from, end) + 1.0f))
                << "the world ends before the view does, bearing " << bearing;
        }
    }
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
