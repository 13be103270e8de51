// State the game's components keep while they run is never taken from a file: a scene that sets
// one is refused with the field's name, and the same scene without it loads.
#include "tests/game/level/LevelTestEngine.h"

namespace cw::test {
namespace {

class RunTimeFieldsTest : public LevelEngineTest {
protected:
    TempAssets assets;

    // One object carrying `type`, with `fields` (a JSON object's members) set on it.
    bool Load(const std::string& type, const std::string& fields, std::string& error) {
        assets.Write("scenes/State.json", R"({"objects": [{"name": "Holder", "components": [{"type": ")" + type +
                                              R"(", "fields": {)" + fields + "}}]}]}");
        return SceneManager::LoadSceneNow("State", &error);
    }
};

TEST_F(RunTimeFieldsTest, ASceneSettingAComponentsRunTimeStateIsRefusedNamingTheField) {
    struct Case {
        const char* type;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"DamageManager", "isDead", "true"},
        {"DamageManager", "isHeadShot", "true"},
        {"SniperController", "canShoot", "true"},
        {"SniperController", "minX", "-5"},
        {"FirstPersonController", "zoomToggle", "true"},
        {"LevelProgress", "runCheck", "true"},
        {"LevelProgress", "currentEnemies", "[]"},
        {"LevelFour", "check", "true"},
        {"SCLevel01", "index", "1"},
        {"DragMouseOrbit", "velocityX", "2.0"},
        {"CharacterSelection", "currentCharacterIndex", "3"},
        {"LevelSelect", "levelCounter", "4"},
        {"Tutorial", "tutCounter", "2"},
        {"CoinCounter", "currentCount", "50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        std::string error;
        EXPECT_FALSE(Load(c.type, "\"" + std::string(c.field) + "\": " + c.value, error));
        EXPECT_NE(error.find("Holder: " + std::string(c.type) + "." + c.field + ": run-time state, not set by files"),
                  std::string::npos)
            << error;
        // Without the field the same object loads: the refusal is the field's alone.
        error.clear();
        EXPECT_TRUE(Load(c.type, "", error)) << error;
    }
}

// The designer's own settings beside that state still load.
TEST_F(RunTimeFieldsTest, DesignerSettingsOfTheSameComponentsLoad) {
    const std::pair<const char*, const char*> cases[] = {
        {"DamageManager", R"("type": "Citizen", "hp": 40)"},
        {"SniperController", R"("smoothing": 3, "windSpeed": 30)"},
        {"LevelProgress", R"("hasAction": true, "haveToRun": true)"},
    };
    for (const auto& [type, fields] : cases) {
        std::string error;
        EXPECT_TRUE(Load(type, fields, error)) << type << ": " << error;
    }
}

}  // namespace
}  // namespace cw::test
