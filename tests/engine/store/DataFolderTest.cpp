/*
 * Checks the order in which DataFolder::Resolve picks a folder: the flag, then CROSSWIND_DATA_DIR,
 * then XDG_DATA_HOME, then HOME. The fixture saves these three variables before a case and writes
 * them back afterwards, because the environment is shared by the whole process. In between, each
 * case sets its own values through Put and calls Resolve, so the lookup runs against the real
 * environment.
 */
#include "engine/store/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace cw {
namespace {

// Puts back the variables DataFolder reads, whatever a case did to them.
class DataFolderTest : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"CROSSWIND_DATA_DIR", "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The text is copied, since getenv's pointer may go stale once the variable is
            // changed; nullopt keeps "unset" apart from "empty".
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i) Put(kNames[i], saved[i] ? saved[i]->c_str() : nullptr);
    }
    static void Put(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    std::vector<std::optional<std::string>> saved;
};

TEST_F(DataFolderTest, FlagThenVariableThenXdgThenHome) {
    struct Case {
        const char* flag;
        const char* dataDir;  // nullptr: unset
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A flag or CROSSWIND_DATA_DIR is taken as it stands, while /xdg gains the program's own
    // folder and becomes /xdg/crosswind.
    const Case cases[] = {
        {"/flag", "/env", "/xdg", "/home/p", "/flag"},
        {"", "/env", "/xdg", "/home/p", "/env"},
        {"", nullptr, "/xdg", "/home/p", "/xdg/crosswind"},
        {"", nullptr, nullptr, "/home/p", "/home/p/.local/share/crosswind"},
        // An empty variable counts as unset, and a relative XDG_DATA_HOME is not to be used.
        {"", "", "", "/home/p", "/home/p/.local/share/crosswind"},
        {"", nullptr, "relative/data", "/home/p", "/home/p/.local/share/crosswind"},
        {"relative/flag", "/env", nullptr, "/home/p", "relative/flag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Put("CROSSWIND_DATA_DIR", c.dataDir);
        Put("XDG_DATA_HOME", c.xdg);
        Put("HOME", c.home);
        EXPECT_EQ(DataFolder::Resolve(c.flag), std::filesystem::path(c.expected));
    }
}

TEST_F(DataFolderTest, WithoutHomeStillEndsInTheUsersDataFolder) {
    Put("CROSSWIND_DATA_DIR", nullptr);
    Put("XDG_DATA_HOME", nullptr);
    Put("HOME", nullptr);
    // The result now depends on the user running the test, so just its shape can be checked.
    const std::filesystem::path resolved = DataFolder::Resolve("");
    EXPECT_TRUE(resolved.is_absolute()) << resolved;
    EXPECT_EQ(resolved.filename(), "crosswind");
}

}  // namespace
}  // namespace cw
