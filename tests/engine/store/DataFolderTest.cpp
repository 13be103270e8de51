/*
 * Checks how DataFolder picks one folder for the saves and one for the log, and how CarryOver
 * brings a file from an old folder to a new one. Resolve and ResolveState are given only the flag
 * and take the rest from the environment, so the first tests set the variables before each call.
 * The CarryOver tests work on real files in a TempDir, laid out with Write and compared through
 * Read.
 */
#include "engine/store/DataFolder.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace cw {
namespace {

using test::ScopedEnv;

// Puts back the variables DataFolder reads, whatever a case did to them.
class DataFolderTest : public ::testing::Test {
protected:
    ScopedEnv env{"CROSSWIND_DATA_DIR", "XDG_DATA_HOME", "XDG_STATE_HOME", "HOME"};
};

TEST_F(DataFolderTest, FlagThenVariableThenXdgThenHome) {
    struct Case {
        const char* flag;
        const char* dataDir;  // nullptr: unset
        const char* xdgData;
        const char* xdgState;
        const char* home;
        const char* data;
        const char* state;
    };
    // From the first case down, each source is taken away or made unusable in turn, so the next
    // one has to answer. A flag or CROSSWIND_DATA_DIR is used exactly as given, while the XDG and
    // home folders get "crosswind" added: "/xdg" becomes "/xdg/crosswind".
    const Case cases[] = {
        // A named folder holds everything.
        {"/flag", "/env", "/xdg", "/xs", "/home/p", "/flag", "/flag"},
        {"", "/env", "/xdg", "/xs", "/home/p", "/env", "/env"},
        {"relative/flag", "/env", nullptr, nullptr, "/home/p", "relative/flag", "relative/flag"},
        // Otherwise the saves and the log part ways.
        {"", nullptr, "/xdg", "/xs", "/home/p", "/xdg/crosswind", "/xs/crosswind"},
        {"", nullptr, nullptr, nullptr, "/home/p", "/home/p/.local/share/crosswind", "/home/p/.local/state/crosswind"},
        // An empty variable counts as unset, and a relative XDG folder is not to be used.
        {"", "", "", "", "/home/p", "/home/p/.local/share/crosswind", "/home/p/.local/state/crosswind"},
        {"", nullptr, "relative/data", "relative/state", "/home/p", "/home/p/.local/share/crosswind",
         "/home/p/.local/state/crosswind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.data) + " " + c.state);
        // All four are set for each case, null ones included, since a value left from the case
        // before would change the answer.
        ScopedEnv::Set("CROSSWIND_DATA_DIR", c.dataDir);
        ScopedEnv::Set("XDG_DATA_HOME", c.xdgData);
        ScopedEnv::Set("XDG_STATE_HOME", c.xdgState);
        ScopedEnv::Set("HOME", c.home);
        EXPECT_EQ(DataFolder::Resolve(c.flag), std::filesystem::path(c.data));
        EXPECT_EQ(DataFolder::ResolveState(c.flag), std::filesystem::path(c.state));
    }
}

TEST_F(DataFolderTest, WithoutHomeStillEndsInTheUsersFolders) {
    for (const char* name : {"CROSSWIND_DATA_DIR", "XDG_DATA_HOME", "XDG_STATE_HOME", "HOME"}) ScopedEnv::Set(name, nullptr);
    for (const std::filesystem::path& resolved : {DataFolder::Resolve(""), DataFolder::ResolveState("")}) {
        // What the folder is depends on the account running the test, so only its form can be
        // checked.
        EXPECT_TRUE(resolved.is_absolute()) << resolved;
        EXPECT_EQ(resolved.filename(), "crosswind");
    }
}

// A missing file reads as an empty string, just like an empty one, so absence has to be checked
// with exists.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // caller goes on. A file already there is replaced.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(DataFolderCarryOverTest, MovesTheOldFileOrPutsItsLinesBeforeTheNewOnes) {
    struct Case {
        const char* name;
        const char* old;     // nullptr: no old file
        const char* target;  // nullptr: none in the new folder yet
        const char* expected;  // nullptr: no file
    };
    const Case cases[] = {
        {"moved", "a\nb\n", nullptr, "a\nb\n"},
        {"joined", "old\n", "new\n", "old\nnew\n"},
        {"joined without a last line break", "old", "new\n", "old\nnew\n"},
        {"empty old file", "", "new\n", "new\n"},
        {"nothing to carry", nullptr, "new\n", "new\n"},
        {"nothing anywhere", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir dir;
        const auto from = dir.path / "data";
        const auto to = dir.path / "state" / "crosswind";  // made when missing
        std::filesystem::create_directories(from);
        // The pointer is tested, not the text: "" still makes an empty old file.
        if (c.old) Write(from / "crosswind.log", c.old);
        if (c.target) Write(to / "crosswind.log", c.target);
        std::string error;
        ASSERT_TRUE(DataFolder::CarryOver(from, to, "crosswind.log", &error)) << error;
        EXPECT_FALSE(std::filesystem::exists(from / "crosswind.log"));
        if (c.expected)
            EXPECT_EQ(Read(to / "crosswind.log"), c.expected);
        else
            EXPECT_FALSE(std::filesystem::exists(to / "crosswind.log"));
        // Holds in each case, so a join leaves no file of this name beside the log.
        EXPECT_FALSE(std::filesystem::exists(to / "crosswind.log.joining"));
    }
}

TEST(DataFolderCarryOverTest, LeavesTheOldFileWhereItIsWhenTheNewFolderCannotBeMade) {
    const test::TempDir dir;
    Write(dir.path / "data" / "crosswind.log", "keep me\n");
    // A plain file at "blocked" makes it impossible to create "blocked/crosswind".
    Write(dir.path / "blocked", "a file where the folder would go");
    std::string error;
    EXPECT_FALSE(DataFolder::CarryOver(dir.path / "data", dir.path / "blocked" / "crosswind", "crosswind.log", &error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
    EXPECT_EQ(Read(dir.path / "data" / "crosswind.log"), "keep me\n");
    // The same folder on both sides is nothing to do.
    EXPECT_TRUE(DataFolder::CarryOver(dir.path / "data", dir.path / "data", "crosswind.log"));
    // Here source and target are one file: joining would double its line, and removing the source
    // would lose it.
    EXPECT_EQ(Read(dir.path / "data" / "crosswind.log"), "keep me\n");
}

}  // namespace
}  // namespace cw
