// The committed story scenes are what their generator makes of the level table: a hand edit of
// a scene, or a table change without regenerating, shows up here. The generators check every
// type and field they write against the game's schema (`crosswind --schema`) and stop at a name
// it does not have.
#include "engine/core/Registry.h"
#include "engine/platform/Platform.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace cw::test {
namespace {

namespace fs = std::filesystem;

// Runs the Python generators into a temporary folder and compares what they write with the
// committed assets, reporting the first line that differs. The files are read in binary mode, so
// line endings are compared as they are. A file that cannot be opened reads as empty text, which
// the comparisons then treat as different from any generated content. The generators are child
// processes, so each test waits for the exit status before it looks at the output.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line where the texts part, as "line N: ... / ...", or "" when they are the same.
std::string FirstDifference(const std::string& made, const std::string& committed) {
    std::istringstream a(made);
    std::istringstream b(committed);
    std::string la;
    std::string lb;
    for (int line = 1;; ++line) {
        // Both texts are read before either result is tested, so the one that ends first can be
        // reported as "<end>".
        const bool moreA = bool(std::getline(a, la));
        const bool moreB = bool(std::getline(b, lb));
        // Both can run out of lines together and still differ: "a" and "a" with a final newline
        // each give one line, because getline drops the newline.
        if (!moreA && !moreB) return made == committed ? "" : "line endings";
        // The flags are compared as well as the lines, because a getline that fails at the end can
        // leave the previous line in its string.
        if (moreA != moreB || la != lb)
            return "line " + std::to_string(line) + ": generated '" + (moreA ? la : "<end>") + "', committed '" +
                   (moreB ? lb : "<end>") + "'";
    }
}

// Runs a generator script with `args` and waits for it; false when it could not run or failed.
bool RunScript(const fs::path& script, std::vector<std::string> args) {
    args.insert(args.begin(), {"python3", script.string()});
    args.insert(args.end(), {"--crosswind", CROSSWIND_BINARY});
    const int pid = Platform::SpawnProcess(args);
    if (pid <= 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(PeoplePrefabGenerator, RegeneratingThePeopleGivesTheCommittedPrefabs) {
    const fs::path assets = CROSSWIND_SOURCE_ASSETS;
    const fs::path script = assets.parent_path() / "scripts" / "make_people_prefabs.py";
    TempDir out;
    ASSERT_TRUE(RunScript(script, {"--assets", assets.string(), "--out", out.path.string()})) << script << " failed";
    int compared = 0;
    // The names come from the generator's output, so a new prefab is compared without changing
    // this test, and one that was never committed fails.
    for (const auto& entry : fs::directory_iterator(out.path)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string difference =
            FirstDifference(ReadText(entry.path()), ReadText(assets / "prefabs" / entry.path().filename()));
        EXPECT_EQ(difference, "") << "run python3 scripts/make_people_prefabs.py and commit the prefabs";
        ++compared;
    }
    // With an empty output folder the loop would compare nothing and the test would pass.
    EXPECT_GT(compared, 0) << "the generator wrote nothing";
}

TEST(StorySceneGenerator, RegeneratingTheStoryScenesGivesTheCommittedFiles) {
    const fs::path assets = CROSSWIND_SOURCE_ASSETS;
    const fs::path script = assets.parent_path() / "scripts" / "make_story_scenes.py";
    TempDir out;
    ASSERT_TRUE(RunScript(script, {"--assets", assets.string(), "--out", out.path.string()})) << script << " failed";

    for (const char* name : {"StoryOne_Levels.json", "StoryTwo_Levels.json"}) {
        SCOPED_TRACE(name);
        const std::string made = ReadText(out.path / name);
        ASSERT_FALSE(made.empty()) << "the generator wrote nothing";
        const std::string difference = FirstDifference(made, ReadText(assets / "scenes" / name));
        EXPECT_EQ(difference, "") << "run python3 scripts/make_story_scenes.py and commit the scenes";
    }
}

// The schema as the game prints it, parsed.
Json GameSchema() {
    FILE* pipe = popen((std::string(CROSSWIND_BINARY) + " --schema").c_str(), "r");
    std::string out;
    char buffer[4096];
    if (!pipe) return nullptr;
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return Json::parse(out);
}

Json& TypeIn(Json& schema, const std::string& name) {
    for (Json& t : schema["types"])
        if (t["name"] == name) return t;
    throw std::runtime_error("no type " + name + " in the schema");
}

// Runs the generator against `schema` (written to a file) and gives its exit code and output.
std::pair<int, std::string> RunWithSchema(const std::string& script, const Json& schema, const fs::path& folder) {
    const fs::path source = fs::path(CROSSWIND_SOURCE_ASSETS).parent_path();
    const fs::path file = folder / "schema.json";
    std::ofstream(file) << schema.dump();
    fs::create_directories(folder / "out");
    const std::string command = "python3 " + (source / "scripts" / script).string() + " --assets " + CROSSWIND_SOURCE_ASSETS +
                                " --out " + (folder / "out").string() + " --schema " + file.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    return {WEXITSTATUS(pclose(pipe)), out};
}

// A generator that writes a type or field the schema does not have, or one files may not set,
// stops before writing anything and names the type, the field and its own line.
TEST(SceneGeneratorSchema, AGeneratorNamingWhatTheSchemaLacksStopsAndSaysWhere) {
    struct Case {
        const char* script;
        std::function<void(Json&)> change;
        std::vector<std::string> mentions;
    };
    const auto dropField = [](const char* type, const char* field) {
        return [=](Json& s) {
            Json& fields = TypeIn(s, type)["fields"];
            for (auto it = fields.begin(); it != fields.end(); ++it)
                if ((*it)["name"] == field) {
                    fields.erase(it);
                    return;
                }
        };
    };
    const Case cases[] = {
        {"make_story_scenes.py", dropField("LevelManager", "windSpeed"),
         {"LevelManager has no field 'windSpeed'", "make_story_scenes.py:"}},
        {"make_story_scenes.py", [](Json& s) { TypeIn(s, "RailScopeSetup")["name"] = "Renamed"; },
         {"no registered type 'RailScopeSetup'"}},
        {"make_story_scenes.py",
         [](Json& s) {
             for (Json& f : TypeIn(s, "Text")["fields"])
                 if (f["name"] == "alignment") f["mode"] = "run-time";
         },
         {"Text.alignment is run-time state"}},
        {"make_people_prefabs.py", dropField("DamageManager", "hp"), {"DamageManager has no field 'hp'", "make_people_prefabs.py:"}},
        {"make_menu_scene.py", dropField("Slider", "wholeSteps"), {"Slider has no field 'wholeSteps'", "menu_screens/"}},
    };
    const Json schema = GameSchema();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir folder;
        Json changed = schema;
        c.change(changed);
        const auto [code, out] = RunWithSchema(c.script, changed, folder.path);
        EXPECT_NE(code, 0) << out;
        for (const auto& m : c.mentions) EXPECT_NE(out.find(m), std::string::npos) << "'" << m << "' missing in: " << out;
        EXPECT_TRUE(fs::is_empty(folder.path / "out")) << "the generator wrote files before stopping";
    }
}

// A level row the generator does not understand stops it, naming the table, the story and the
// level: a misspelt special would otherwise quietly leave the level without it.
TEST(StorySceneGenerator, ALevelRowWithAKeyOrASpecialItDoesNotKnowStopsIt) {
    const fs::path source = CROSSWIND_SOURCE_ASSETS;
    const std::pair<std::function<void(Json&)>, std::string> cases[] = {
        {[](Json& t) { t["StoryOne"][3]["hostge"] = Json{{"throwAfter", 15.0}}; },
         "data/LevelSettings.json: StoryOne level 4: unknown key hostge"},
        {[](Json& t) { t["StoryTwo"][1]["railScope"].erase("seeUp"); },
         "data/LevelSettings.json: StoryTwo level 2: railScope takes {leftLimit, rightLimit, seeDown, seeUp}"},
        {[](Json& t) { t["StoryOne"][6]["sideHints"] = Json::array({"behind"}); },
         "data/LevelSettings.json: StoryOne level 7: sideHints are \"left\" or \"right\""},
        // The countdown and the throw are one moment; a distance is worked out, never typed in.
        {[](Json& t) { t["StoryOne"][3]["seconds"] = 25.0; },
         "data/LevelSettings.json: StoryOne level 4: a hostage level counts down to the throw"},
        {[](Json& t) { t["StoryOne"][5]["distance"] = 1000; },
         "data/LevelSettings.json: StoryOne level 6: distance is 0 (none) or \"targets\""},
    };
    for (const auto& [change, message] : cases) {
        SCOPED_TRACE(message);
        TempDir assets;
        fs::create_directories(assets.path / "data");
        fs::create_directories(assets.path / "out");
        for (const char* file : {"Environments.json", "Guns.json"}) fs::copy(source / "data" / file, assets.path / "data" / file);
        Json table = Json::parse(ReadText(source / "data" / "LevelSettings.json"));
        change(table);
        std::ofstream(assets.path / "data" / "LevelSettings.json") << table.dump();
        const std::string command = "python3 " + (source.parent_path() / "scripts" / "make_story_scenes.py").string() +
                                    " --assets " + assets.path.string() + " --out " + (assets.path / "out").string() +
                                    " --crosswind " + CROSSWIND_BINARY + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        EXPECT_NE(WEXITSTATUS(pclose(pipe)), 0) << out;
        EXPECT_NE(out.find(message), std::string::npos) << out;
        EXPECT_TRUE(fs::is_empty(assets.path / "out"));
    }
}

// The schema's own check of a file (what a hand-written scene can be put through): an
// enumeration written as a number is refused with the names it takes, and a file of names passes.
TEST(SceneGeneratorSchema, AnEnumerationGivenAsANumberIsRefusedWithItsNames) {
    const fs::path script = fs::path(CROSSWIND_SOURCE_ASSETS).parent_path() / "scripts" / "schema.py";
    TempDir folder;
    std::ofstream(folder.path / "schema.json") << GameSchema().dump();
    const auto check = [&](const std::string& alignment) {
        std::ofstream(folder.path / "Scene.json") << R"({"objects": [{"name": "Title", "components": [{"type": "Text", "fields": {"alignment": )" +
                                                          alignment + "}}]}]}";
        const std::string command = "python3 " + script.string() + " --schema " + (folder.path / "schema.json").string() + " " +
                                    (folder.path / "Scene.json").string() + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        char buffer[4096];
        if (!pipe) return std::pair<int, std::string>{-1, out};
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        return std::pair<int, std::string>{WEXITSTATUS(pclose(pipe)), out};
    };
    const auto [refused, why] = check("4");
    EXPECT_NE(refused, 0) << why;
    EXPECT_NE(why.find("Scene.json/Title: Text.alignment takes an enumeration name (TopLeft, Top"), std::string::npos) << why;
    EXPECT_NE(why.find("not 4"), std::string::npos) << why;
    const auto [passed, out] = check(R"("Centre")");
    EXPECT_EQ(passed, 0) << out;
}

}  // namespace
}  // namespace cw::test
