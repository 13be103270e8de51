// The engine put together: its world gets the services that have frame work, a new engine starts
// from a fresh world, nothing carried over from the one before, and its files go to the XDG data
// and state folders, or all into one named folder.
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AdsFrameHook.h"
#include "engine/services/AnalyticsService.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace cw {
namespace {

// Starts real engines on temporary folders and looks at them from outside: at their world and
// static state while they run, and at the files they leave once destroyed. The helper here names
// the test's own folder outright, so the first two tests need not set a variable. The folder tests
// build their options by hand, since the choice of folder is what they check, and set the
// variables before the engine is built. Each of them keeps its engine in an inner block and reads
// the files after it.
EngineOptions Options(const test::TempDir& dir) {
    EngineOptions options;
    options.dataDir = dir.path.string();
    options.echoLog = false;
    return options;
}

TEST(EngineTest, AttachesTheServicesWithFrameWorkToItsWorld) {
    test::TempDir dir;
    Engine engine(Options(dir));
    const World& world = engine.GetWorld();
    EXPECT_TRUE(Input::IsAttached(world));
    EXPECT_TRUE(AdsFrameHook::IsAttached(world));
    EXPECT_TRUE(AudioSystem::IsAttached(world));
    EXPECT_TRUE(PhysicsSystem::IsAttached(world));
}

TEST(EngineTest, ANewEngineStartsFromAFreshWorld) {
    test::TempDir dir;
    {
        // The block destroys the first engine before the second is built on the same folder. Quit
        // and SetRenderHeight are static and take no engine, so what they set could outlive this
        // one.
        Engine first(Options(dir));
        Platform::Quit();
        Screen::SetRenderHeight(480);
        // Shows that Quit took effect; without it the check on the second engine would prove
        // nothing.
        EXPECT_TRUE(first.IsQuitRequested());
    }
    Engine second(Options(dir));
    EXPECT_FALSE(second.IsQuitRequested());
    EXPECT_EQ(Screen::GetRenderHeight(), 0);
}

// A file that cannot be opened gives an empty string, not an error, so a missing log shows up as
// text not found.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A player of an earlier version has his log and events beside the saves; this version keeps
// the saves there, takes the old log and events along to the state folder and writes on there.
TEST(EngineFoldersTest, SavesInTheDataFolderLogAndEventsInTheStateFolderCarriedOverOnce) {
    const test::ScopedEnv env{"CROSSWIND_DATA_DIR", "XDG_DATA_HOME", "XDG_STATE_HOME"};
    const test::TempDir dir;
    const auto data = dir.path / "share";
    const auto state = dir.path / "state";
    // With this unset and dataDir left at its default, the two XDG variables decide the folders.
    test::ScopedEnv::Set("CROSSWIND_DATA_DIR", nullptr);
    test::ScopedEnv::Set("XDG_DATA_HOME", data.c_str());
    test::ScopedEnv::Set("XDG_STATE_HOME", state.c_str());
    std::filesystem::create_directories(data / "crosswind");
    // The unnamed stream closes at the end of the statement, so the line is on disk before the
    // engine starts.
    std::ofstream(data / "crosswind" / "crosswind.log") << "2026-12-31T23:59:00 [info] from the old place\n";
    std::ofstream(data / "crosswind" / "analytics.jsonl") << "{\"name\":\"level_start_1\"}\n";
    {
        EngineOptions options;
        options.echoLog = false;
        Engine engine(options);
        EXPECT_EQ(engine.GetDataDir(), data / "crosswind");
        EXPECT_EQ(engine.GetStateDir(), state / "crosswind");
        Log::Info("written after the move");
        AnalyticsService::CustomEvent("level_complete_1", {{"level_index", "1"}});
    }
    EXPECT_TRUE(std::filesystem::exists(data / "crosswind" / "profile.db"));
    EXPECT_FALSE(std::filesystem::exists(data / "crosswind" / "crosswind.log"));
    EXPECT_FALSE(std::filesystem::exists(data / "crosswind" / "analytics.jsonl"));
    const std::string log = Read(state / "crosswind" / "crosswind.log");
    const auto oldLine = log.find("from the old place");
    const auto newLine = log.find("written after the move");
    // Both must be found before they are compared: npos is the largest size_t, so a missing new
    // line would pass the less-than check.
    ASSERT_NE(oldLine, std::string::npos) << log;
    ASSERT_NE(newLine, std::string::npos) << log;
    EXPECT_LT(oldLine, newLine);
    const std::string events = Read(state / "crosswind" / "analytics.jsonl");
    EXPECT_LT(events.find("level_start_1"), events.find("level_complete_1")) << events;
    EXPECT_FALSE(std::filesystem::exists(state / "crosswind" / "profile.db"));
}

TEST(EngineFoldersTest, ANamedDataFolderHoldsEverythingAndTheXdgFoldersStayUntouched) {
    const test::ScopedEnv env{"CROSSWIND_DATA_DIR", "XDG_DATA_HOME", "XDG_STATE_HOME"};
    const test::TempDir dir;
    test::ScopedEnv::Set("XDG_DATA_HOME", (dir.path / "share").c_str());
    test::ScopedEnv::Set("XDG_STATE_HOME", (dir.path / "state").c_str());
    const auto named = dir.path / "named";
    // The first pass names the folder through dataDir, the second through the variable; both must
    // give the same result.
    for (const bool byVariable : {false, true}) {
        SCOPED_TRACE(byVariable ? "CROSSWIND_DATA_DIR" : "--data-dir");
        // Clears what the first pass left, so the files found below come from this pass; on the
        // first pass there is nothing to remove, which is no error.
        std::filesystem::remove_all(named);
        EngineOptions options;
        options.echoLog = false;
        test::ScopedEnv::Set("CROSSWIND_DATA_DIR", byVariable ? named.c_str() : nullptr);
        if (!byVariable) options.dataDir = named.string();
        {
            Engine engine(options);
            EXPECT_EQ(engine.GetStateDir(), engine.GetDataDir());
            Log::Info("in the named folder");
            AnalyticsService::CustomEvent("level_start_2", {{"level_index", "3"}});
        }
        for (const char* file : {"profile.db", "crosswind.log", "analytics.jsonl"})
            EXPECT_TRUE(std::filesystem::exists(named / file)) << file;
        EXPECT_NE(Read(named / "crosswind.log").find("in the named folder"), std::string::npos);
        // The test itself does not create these two, so finding one would mean the engine had made
        // it.
        EXPECT_FALSE(std::filesystem::exists(dir.path / "share"));
        EXPECT_FALSE(std::filesystem::exists(dir.path / "state"));
    }
}

TEST(EngineFoldersTest, AStateFolderThatCannotBeMadeLeavesTheLogInTheDataFolder) {
    const test::ScopedEnv env{"CROSSWIND_DATA_DIR", "XDG_DATA_HOME", "XDG_STATE_HOME"};
    const test::TempDir dir;
    test::ScopedEnv::Set("CROSSWIND_DATA_DIR", nullptr);
    test::ScopedEnv::Set("XDG_DATA_HOME", (dir.path / "share").c_str());
    test::ScopedEnv::Set("XDG_STATE_HOME", (dir.path / "blocked").c_str());
    // A regular file sits at the path XDG_STATE_HOME names, so no crosswind folder can be created
    // below it.
    std::ofstream(dir.path / "blocked") << "a file where the folder would go";
    {
        EngineOptions options;
        options.echoLog = false;
        Engine engine(options);
        EXPECT_EQ(engine.GetStateDir(), dir.path / "share" / "crosswind");
        Log::Info("still written somewhere");
    }
    const std::string log = Read(dir.path / "share" / "crosswind" / "crosswind.log");
    // The engine reports the failed folder in the very log that fell back to the data folder.
    EXPECT_NE(log.find("The state folder"), std::string::npos) << log;
    EXPECT_NE(log.find("still written somewhere"), std::string::npos) << log;
}

}  // namespace
}  // namespace cw
