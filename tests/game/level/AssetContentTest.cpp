// The shipped content as a whole: every scene loads (a reference that leads nowhere refuses the
// file), every prefab spawns, the data files hold a row per level of each story, and every story
// level root carries its manager, spawn marker, progress tracker, a thug, and what its scripted
// behaviours point at.
#include "engine/anim/PathFollower.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefab.h"
#include "game/combat/DamageManager.h"
#include "game/combat/LevelFour.h"
#include "game/combat/SCLevel01.h"
#include "game/level/GameData.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"

#include "tests/game/level/LevelTestEngine.h"

#include <filesystem>
#include <set>

namespace cw::test {
namespace {

std::vector<std::filesystem::path> JsonFilesIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::Root() / folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class AssetContentTest : public LevelEngineTest {};

TEST_F(AssetContentTest, EverySceneLoadsAndEveryPrefabSpawns) {
    const auto scenes = JsonFilesIn("scenes");
    ASSERT_FALSE(scenes.empty());
    for (const auto& file : scenes) {
        if (file.stem() == "BuildList") continue;  // the list of scenes, not a scene
        std::string error;
        EXPECT_TRUE(SceneManager::LoadSceneNow(file.stem().string(), &error)) << file << ": " << error;
        Frames(1);
    }
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Demo", &error)) << error;
    for (const auto& file : JsonFilesIn("prefabs")) {
        Log::TakeLines();
        SceneObject* spawned = Spawn(Prefab{"prefabs/" + file.filename().string()});
        EXPECT_NE(spawned, nullptr) << file << ": " << ::testing::PrintToString(Log::TakeLines());
    }
}

TEST_F(AssetContentTest, TheDataFilesHoldARowForEveryLevelOfBothStories) {
    auto data = std::dynamic_pointer_cast<GameData>(Assets::LoadDataAsset("data/GameData.json", nullptr));
    ASSERT_TRUE(data);
    const auto texts = [](const std::vector<std::string>& table, std::size_t rows, const char* name) {
        EXPECT_EQ(table.size(), rows) << name;
        for (std::size_t i = 0; i < table.size(); ++i) EXPECT_FALSE(table[i].empty()) << name << " row " << i + 1;
    };
    texts(data->levelObjectives_StoryOne, 30, "levelObjectives_StoryOne");
    texts(data->levelObjectives_StoryTwo, 14, "levelObjectives_StoryTwo");
    texts(data->levelHints_StoryOne, 30, "levelHints_StoryOne");
    texts(data->levelHints_StoryTwo, 14, "levelHints_StoryTwo");
    EXPECT_EQ(data->levelCash_StoryOne.size(), 30u);
    EXPECT_EQ(data->levelCash_StoryTwo.size(), 14u);
    EXPECT_EQ(data->levelExperience_StoryOne.size(), 30u);
    EXPECT_EQ(data->levelExperience_StoryTwo.size(), 14u);

    const Json& table = *Assets::LoadJson("data/LevelSettings.json");
    ASSERT_TRUE(table.contains("StoryOne") && table.contains("StoryTwo"));
    EXPECT_EQ(table["StoryOne"].size(), 30u);
    EXPECT_EQ(table["StoryTwo"].size(), 14u);
}

struct Story {
    const char* scene;
    std::size_t levels;
};

TEST_F(AssetContentTest, EveryLevelRootHasWhatItsLevelAndItsBehavioursNeed) {
    for (const Story& s : {Story{"StoryOne_Levels", 30}, Story{"StoryTwo_Levels", 14}}) {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow(s.scene, &error)) << error;
        auto* loader = GetWorld().FindFirst<LevelLoader>();
        ASSERT_NE(loader, nullptr);
        ASSERT_EQ(loader->levels.size(), s.levels);
        for (const auto& ref : loader->levels) {
            SceneObject* root = ref.Get();
            ASSERT_NE(root, nullptr);
            SCOPED_TRACE(std::string(s.scene) + "/" + root->GetName());
            auto* level = root->GetComponent<LevelManager>();
            ASSERT_NE(level, nullptr);
            ASSERT_TRUE(level->playerInsPos);
            EXPECT_EQ(level->playerInsPos->GetTransform().GetParent(), &root->GetTransform())
                << "the spawn marker belongs to another level";
            for (const auto& env : level->environments) EXPECT_TRUE(env) << "an environment reference is empty";
            EXPECT_NE(root->GetComponent<LevelProgress>(), nullptr);
            int thugs = 0;
            for (DamageManager* d : root->GetComponentsInChildren<DamageManager>(true))
                thugs += d->type == DamageManager::Role::Thug;
            EXPECT_GT(thugs, 0);
            for (LevelFour* t : root->GetComponentsInChildren<LevelFour>(true))
                EXPECT_TRUE(t->thug && t->thug2 && t->citizen) << "the hostage throw misses one of its people";
            for (SCLevel01* light : root->GetComponentsInChildren<SCLevel01>(true)) {
                EXPECT_FALSE(light->lookAtObjects.empty()) << "a searchlight with nowhere to look";
                for (const auto& point : light->lookAtObjects) EXPECT_TRUE(point);
            }
            // People standing still have no points; a walk needs somewhere to go.
            for (PathFollower* walker : root->GetComponentsInChildren<PathFollower>(true))
                EXPECT_NE(walker->points.size(), 1u) << walker->GetSceneObject().GetPath() << " walks to where it stands";
        }
    }
}

}  // namespace
}  // namespace cw::test
