// Damaged content that a level would meet only later (the player rig, a sound it names, the data
// asset's rig, a dead body, an effect) or the menu scene itself: the boot refuses to start, naming
// the file, the object path and the field, before any scene runs.
#include "engine/automation/ScenarioRunner.h"
#include "engine/core/JsonText.h"
#include "engine/scene/Assets.h"
#include "tests/game/profile/BootSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace cw::test {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the shipped assets that a case may damage; the engine reads it while the test runs.
class CopiedAssets {
public:
    CopiedAssets() : shipped(Assets::Root()) {
        std::filesystem::copy(shipped, folder.path / "assets", std::filesystem::copy_options::recursive);
        Assets::SetRoot(folder.path / "assets");
    }
    ~CopiedAssets() { Assets::SetRoot(shipped); }
    // Rewrites a JSON file through `edit`.
    void EditJson(const std::string& relative, const std::function<void(Json&)>& edit) const {
        Json j = ParseJsonText(ReadFile(Path(relative)));
        edit(j);
        WriteText(relative, j.dump(1));
    }
    void WriteText(const std::string& relative, const std::string& text) const {
        std::ofstream(Path(relative), std::ios::trunc) << text;
        Assets::ClearCache();
    }
    std::filesystem::path Path(const std::string& relative) const { return folder.path / "assets" / relative; }

private:
    std::filesystem::path shipped;
    TempDir folder;
};

// The boot step's error, or empty when it booted.
std::string BootError() {
    BootSession session;
    session.Launch();
    try {
        session.Do({{"boot", true}});
    } catch (const RunnerError& e) {
        return e.what();
    }
    return {};
}

TEST(DamagedContentTest, TheBootRefusesToStartNamingTheFileObjectAndField) {
    struct Case {
        const char* name;
        std::function<void(const CopiedAssets&)> damage;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"the player rig",
         [](const CopiedAssets& a) {
             a.EditJson("prefabs/PlayerRig.json", [](Json& j) { j["components"][2]["fields"]["m_WalkSpeed"] = "fast"; });
         },
         {"prefabs/PlayerRig.json: PlayerRig: FirstPersonController.m_WalkSpeed: expected a number"}},
        {"a sound the rig names",
         [](const CopiedAssets& a) { a.WriteText("sounds/footstep.json", R"({"duration": "long"})"); },
         {"footstep.json"}},
        {"the data asset's rig",
         [](const CopiedAssets& a) {
             a.EditJson("data/GameData.json", [](Json& j) { j["fields"]["player"] = "prefab:prefabs/NoRig.json"; });
         },
         {"data/GameData.json: GameData.player", "prefabs/NoRig.json"}},
        {"a dead body",
         [](const CopiedAssets& a) {
             a.EditJson("prefabs/DeadThug.json", [](Json& j) { j["components"].push_back({{"type", "NoSuchPart"}}); });
         },
         {"prefabs/DeadThug.json", "NoSuchPart: unknown component type"}},
        {"an effect with a key written twice",
         [](const CopiedAssets& a) {
             std::string text = ReadFile(a.Path("prefabs/BloodHit.json"));
             text.insert(text.find('{') + 1, R"("name": "Twice", )");
             a.WriteText("prefabs/BloodHit.json", text);
         },
         {"prefabs/BloodHit.json", "the key \"name\" appears twice"}},
        {"the menu scene",
         [](const CopiedAssets& a) { a.EditJson("scenes/Menus.json", [](Json& j) { j["objects"][0]["name"] = 5; }); },
         {"scenes/Menus.json", "every object needs a \"name\""}},
    };
    {
        const CopiedAssets intact;
        EXPECT_EQ(BootError(), "") << "the shipped content boots";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CopiedAssets assets;
        c.damage(assets);
        const std::string error = BootError();
        EXPECT_EQ(error.rfind("damaged content: ", 0), 0u) << error;
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << "'" << m << "' missing in: " << error;
    }
}

}  // namespace
}  // namespace cw::test
