// `crosswind --schema`: the registry as JSON, what the scene generators check their names against.
#include "engine/core/Registry.h"
#include "engine/core/RegistrySchema.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <string>

namespace cw::test {
namespace {

// An exit code of -1 means the command could not be started at all.
struct Printed {
    int exitCode = -1;
    std::string out;
};

Printed RunSchema() {
    // The time limit turns a hang into a failure, since timeout then exits with a non-zero code of
    // its own. Error output is dropped to keep stray messages away from the JSON.
    const std::string command = "timeout 30 " + std::string(CROSSWIND_BINARY) + " --schema 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    Printed p;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) p.out.append(buffer, n);
    // The output has been read to its end before this wait; waiting first could block forever once
    // the child had filled the pipe.
    p.exitCode = WEXITSTATUS(pclose(pipe));
    return p;
}

class SchemaCommand : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the binary is started a single time and the tests share
    // the parsed result.
    static void SetUpTestSuite() {
        const Printed p = RunSchema();
        ASSERT_EQ(p.exitCode, 0);
        const Json schema = Json::parse(p.out);
        for (const Json& t : schema["types"]) types()[t["name"].get<std::string>()] = t;
    }
    static std::map<std::string, Json>& types() {
        static std::map<std::string, Json> byName;
        return byName;
    }
    // Gives a null Json when the type lacks the field, which callers can test for; an unknown type
    // throws from at() instead.
    static Json FieldOf(const std::string& type, const std::string& field) {
        for (const Json& f : types().at(type)["fields"])
            if (f["name"] == field) return f;
        return nullptr;
    }
};

// Every type the game's binary registers is printed with every field its registry entry has,
// in the same mode; the test binary registers the same engine and game types.
TEST_F(SchemaCommand, ListsEveryRegisteredTypeWithItsFieldsAndModes) {
    // The loop below skips types that were not printed, so without this minimum and the named
    // types an almost empty schema would pass.
    ASSERT_GT(types().size(), 80u);
    for (const char* name : {"DamageManager", "GameStateManager", "LevelManager", "Text", "Image", "Button",
                             "SniperController", "GameData", "PlayerPrefsManager"})
        EXPECT_TRUE(types().count(name)) << name;
    for (const TypeInfo* type : Registry::Get().All()) {
        const auto printed = types().find(type->name);
        if (printed == types().end()) continue;  // a test's own probe type
        SCOPED_TRACE(type->name);
        std::size_t own = 0;
        for (const FieldInfo& f : type->fields) {
            const Json p = FieldOf(type->name, f.name);
            ASSERT_FALSE(p.is_null()) << f.name;
            EXPECT_EQ(p["mode"], FieldModeKey(f.mode)) << f.name;
            EXPECT_EQ(p["kind"], f.kind) << f.name;
            ++own;
        }
        EXPECT_EQ(printed->second["classWide"].size(), type->staticFields.size());
        // At least as many, not exactly as many, because a derived type's printed list also holds
        // the fields of its base.
        EXPECT_GE(printed->second["fields"].size(), own);
    }
}

TEST_F(SchemaCommand, FieldsCarryTheirModeDefaultAndEnumerationNames) {
    // Compares the whole object, so an unexpected extra key fails as much as a wrong value.
    EXPECT_EQ(FieldOf("DamageManager", "isDead"), Json({{"name", "isDead"}, {"kind", "bool"}, {"mode", "run-time"}, {"default", false}}));
    EXPECT_EQ(FieldOf("DamageManager", "hp")["default"], 100);
    EXPECT_EQ(FieldOf("DamageManager", "type")["enum"], Json({"Thug", "Citizen"}));
    EXPECT_EQ(FieldOf("DamageManager", "type")["default"], "Thug");
    EXPECT_EQ(FieldOf("SniperController", "canShoot")["mode"], "run-time");
    EXPECT_EQ(FieldOf("KillCam", "isPlaying")["mode"], "read-only");
    // Indexing pins the order of the names as well as their presence: "Centre" must be the fifth.
    EXPECT_EQ(FieldOf("Text", "alignment")["enum"][4], "Centre");
    EXPECT_EQ(FieldOf("LevelManager", "levelEnvironment")["enum"][9], "City");
    EXPECT_EQ(FieldOf("LevelManager", "environments")["entries"], "reference");
    EXPECT_EQ(FieldOf("GameStateManager", "canvasSceneName")["default"], "Menus");
    EXPECT_EQ(types().at("GameStateManager")["classWide"][0]["name"], "instance");
}

// A derived type names its base and lists the base's fields as its own, saying where they come from.
TEST_F(SchemaCommand, ADerivedTypeListsItsBaseAndTheInheritedFields) {
    EXPECT_EQ(types().at("Hit_Body")["base"], "AS_BulletHiter");
    EXPECT_EQ(types().at("DamageManager")["base"], nullptr);
    EXPECT_EQ(FieldOf("Hit_Body", "Suffix")["declaredBy"], "AS_BulletHiter");
    // Only inherited fields carry declaredBy; a type's own field must not have the key at all.
    EXPECT_FALSE(FieldOf("Hit_Body", "damageToCharacter").contains("declaredBy"));
    EXPECT_EQ(FieldOf("BoxCollider", "isTrigger")["declaredBy"], "Collider");
}

}  // namespace
}  // namespace cw::test
