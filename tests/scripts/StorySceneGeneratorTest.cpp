// The committed story scenes are what their generator makes of the level table: a hand edit of
// a scene, or a table change without regenerating, shows up here.
#include "engine/platform/Platform.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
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
    const int pid = Platform::SpawnProcess(args);
    if (pid <= 0) return false;
    int status = 0;
    // A signal can interrupt the wait before the child has ended; EINTR then means wait again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit code, so WIFEXITED is asked first.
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
    const int pid = Platform::SpawnProcess({"python3", script.string(), "--assets", assets.string(), "--out",
                                            out.path.string()});
    // Stops the test here, since there would be no child to wait for.
    ASSERT_GT(pid, 0) << "python3 could not be started";
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script << " failed";

    for (const char* name : {"StoryOne_Levels.json", "StoryTwo_Levels.json"}) {
        SCOPED_TRACE(name);
        const std::string made = ReadText(out.path / name);
        // Checked first because two files that are both missing would read as equal empty texts.
        ASSERT_FALSE(made.empty()) << "the generator wrote nothing";
        const std::string difference = FirstDifference(made, ReadText(assets / "scenes" / name));
        EXPECT_EQ(difference, "") << "run python3 scripts/make_story_scenes.py and commit the scenes";
    }
}

}  // namespace
}  // namespace cw::test
