/*
 * Checks the platform services: opening addresses, starting programs, quality levels, the
 * application identifier, vibration, screen size and pausing. Calls go to static functions, and
 * the tests watch the outcome through listeners, logged lines, recorded values and files written
 * by a small script. Each test has its own World, which holds the platform's state, and a
 * temporary directory that is emptied before and after. Environment variables belong to the whole
 * process, so they are changed only through a guard that puts them back.
 */
#include "engine/platform/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace cw {
namespace {

namespace fs = std::filesystem;

// Looks for the text anywhere within a line, so prefixes or extra wording in the log do not
// matter.
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable for the guard's lifetime, which differs from setting it to
    // an empty one.
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv(name)) previous = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous) setenv(name, previous->c_str(), 1);
        else unsetenv(name);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // guard; string literals do.
    const char* name;
    // Empty when the variable did not exist, so that the destructor removes it instead of leaving
    // it set.
    std::optional<std::string> previous;
};

// A file that cannot be opened gives an empty string, so tests check that the file exists where
// the difference matters.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::TakeLines();
        // The process id keeps test processes running at the same time out of each other's files.
        // Clearing the directory first removes what an earlier run with the same id may have left.
        dir = fs::temp_directory_path() / ("crosswind-platform-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
    }

    // What a shell would make of the address if one were involved: these must stay undone.
    std::string HostileUrl() const {
        // Each piece would leave its own trace if a shell read it: the semicolons would delete x
        // and create pwned1, the $( ) form pwned2 and the backticks pwned3. The spaces and quotes
        // would also split or change the argument.
        return "https://example.com/?q=1; rm -rf " + (dir / "x").string() + "; touch " + (dir / "pwned1").string() +
               " $(touch " + (dir / "pwned2").string() + ") `touch " + (dir / "pwned3").string() + "` 'quoted' \"dq\"";
    }

    World world;  // what the platform records and uses belongs to it
    fs::path dir;
};

TEST_F(PlatformTest, OpenURLHandsTheWholeAddressToTheOpenerAsOneArgument) {
    std::vector<std::string> captured;
    // Replaces the real opener, so no browser starts. The lambda refers to the local vector, so it
    // must not be called after this test ends.
    Platform::SetUrlOpener([&](const std::string& url) { captured.push_back(url); });
    const std::string url = HostileUrl();
    Platform::OpenURL(url);
    EXPECT_EQ(captured, std::vector<std::string>{url});
    EXPECT_EQ(Platform::GetOpenedUrls(), std::vector<std::string>{url});
    EXPECT_TRUE(AnyLineHas(Log::TakeLines(), url));
    // The command is a list of arguments, not one line of text, so the address needs no quoting
    // and stays whole.
    EXPECT_EQ(Platform::UrlOpenCommand(url), (std::vector<std::string>{"xdg-open", url}));
}

TEST_F(PlatformTest, TheDefaultOpenerStartsTheProgramWithoutAShellAndOnlyLogsWhenLaunchingIsOff) {
    // Must exist beforehand, otherwise its survival at the end would prove nothing.
    std::ofstream(dir / "x") << "keep me";
    const fs::path script = dir / "opener.sh";
    {
        std::ofstream s(script);
        // The script writes its first argument to arg and the number of arguments to count. The
        // count is written under another name and then moved, so once count appears it is complete
        // and arg has already been written. Waiting for count alone is therefore enough.
        s << "#!/bin/sh\n"
          << "printf '%s' \"$1\" > '" << (dir / "arg").string() << "'\n"
          << "printf '%s' \"$#\" > '" << (dir / "count.tmp").string() << "' && mv '" << (dir / "count.tmp").string()
          << "' '" << (dir / "count").string() << "'\n";
    }
    // Without the execute permission the script could not be started directly as a program.
    fs::permissions(script, fs::perms::owner_all);
    Platform::SetUrlOpenProgram(script.string());
    const std::string url = HostileUrl();

    {
        ScopedEnv noLaunch("CROSSWIND_NO_LAUNCH", "1");
        Platform::OpenURL(url);
        EXPECT_TRUE(AnyLineHas(Log::TakeLines(), "Not launching"));
        EXPECT_FALSE(fs::exists(dir / "arg"));
    }
    {
        // Removes the variable even if the caller's environment sets it, since otherwise the
        // launch would be suppressed here too.
        ScopedEnv launch("CROSSWIND_NO_LAUNCH", nullptr);
        Platform::OpenURL(url);
        // The opener is reaped in the background; wait for what it writes.
        for (int i = 0; i < 500 && !fs::exists(dir / "count"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The wait above gives up after 500 rounds of 10 ms, about five seconds; stopping here avoids
    // reading files that were never written.
    ASSERT_TRUE(fs::exists(dir / "count"));
    EXPECT_EQ(ReadFile(dir / "count"), "1");
    EXPECT_EQ(ReadFile(dir / "arg"), url);
    EXPECT_TRUE(fs::exists(dir / "x"));
    EXPECT_FALSE(fs::exists(dir / "pwned1"));
    EXPECT_FALSE(fs::exists(dir / "pwned2"));
    EXPECT_FALSE(fs::exists(dir / "pwned3"));
}

TEST_F(PlatformTest, AProgramThatCannotBeStartedIsLoggedNotThrown) {
    // Failure to start comes back as -1 with the program's name in the log. An empty command gives
    // -1 as well.
    EXPECT_EQ(Platform::SpawnProcess({"crosswind-no-such-program-here"}), -1);
    EXPECT_TRUE(AnyLineHas(Log::TakeLines(), "crosswind-no-such-program-here"));
    EXPECT_EQ(Platform::SpawnProcess({}), -1);
}

TEST_F(PlatformTest, QualityLevelsAreClampedToTheNamedOnes) {
    EXPECT_EQ(QualitySettings::GetNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
    std::vector<std::pair<int, bool>> heard;
    QualitySettings::SetChangeListener([&](int level, bool expensive) { heard.emplace_back(level, expensive); });
    // Pairs of the level asked for and the level expected. With three names the valid range is 0
    // to 2, so -3 becomes 0 and 7 becomes 2.
    const std::pair<int, int> cases[] = {{1, 1}, {0, 0}, {2, 2}, {-3, 0}, {7, 2}};
    for (const auto& [asked, expected] : cases) {
        QualitySettings::SetQuality(asked, asked > 0);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), expected) << asked;
        // The listener hears the clamped level, not the one asked for, while the second flag is
        // passed on unchanged.
        EXPECT_EQ(heard.back(), std::make_pair(expected, asked > 0));
    }
    EXPECT_TRUE(AnyLineHas(Log::TakeLines(), "Quality level 7 is out of range"));
}

TEST_F(PlatformTest, TheApplicationIdentifierComesFromTheSetterThenTheEnvironmentThenTheDefault) {
    // Hides a value from the caller's environment so that the default can show. The second guard
    // on the same name is destroyed first, so the two restore the variable in the right order.
    ScopedEnv none("CROSSWIND_APP_ID", nullptr);
    EXPECT_EQ(Platform::GetApplicationIdentifier(), "com.crosswind.sniper");
    ScopedEnv env("CROSSWIND_APP_ID", "org.example.nightly");
    EXPECT_EQ(Platform::GetApplicationIdentifier(), "org.example.nightly");
    Platform::SetApplicationIdentifier("com.crosswind.sniper.beta");
    EXPECT_EQ(Platform::GetApplicationIdentifier(), "com.crosswind.sniper.beta");
    Platform::SetApplicationIdentifier("");
    EXPECT_EQ(Platform::GetApplicationIdentifier(), "org.example.nightly");
}

}  // namespace

class PlatformPauseProbe : public Component {
public:
    static void Register(TypeBuilder<PlatformPauseProbe>&) {}
    // Keeps every call in order, so a repeated or missing notification shows up as well as a wrong
    // value.
    void OnAppPaused(bool paused) override { seen.push_back(paused); }
    std::vector<bool> seen;
};
CW_REGISTER_TYPE(PlatformPauseProbe)

namespace {

TEST_F(PlatformTest, QuitVibrateSleepScreenAndPauseReachTheirListeners) {
    EXPECT_FALSE(Platform::IsQuitRequested());
    Platform::Quit();
    EXPECT_TRUE(Platform::IsQuitRequested());

    int rumbles = 0;
    Platform::SetVibrationHandler([&] { ++rumbles; });
    Platform::Vibrate();
    Platform::Vibrate();
    EXPECT_EQ(rumbles, 2);
    EXPECT_EQ(Platform::GetVibrationCount(), 2);
    const auto lines = Log::TakeLines();
    EXPECT_TRUE(AnyLineHas(lines, "Quit requested"));
    EXPECT_TRUE(AnyLineHas(lines, "Vibrate"));

    Screen::KeepAwake(true);
    EXPECT_TRUE(Screen::IsKeptAwake());
    // A width of 0 is raised to 1 while the height is kept, so dividing by the size to get an
    // aspect stays possible.
    Screen::SetSize(0, 900);  // a minimised window
    EXPECT_EQ(Screen::GetWidth(), 1);
    EXPECT_EQ(Screen::GetHeight(), 900);

    // Hides the fixture's world of the same name. The pause calls below reach the probe in this
    // one.
    World world;
    auto* probe = world.CreateObject("App")->AddComponent<PlatformPauseProbe>();
    world.Tick(0.0);
    Application::SetPaused(true);
    // Pausing while already paused is no change, so the probe hears true once and then false, not
    // true twice.
    Application::SetPaused(true);
    EXPECT_TRUE(Application::IsPaused());
    Application::SetPaused(false);
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace cw
