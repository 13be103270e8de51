/*
 * Turns advert settings in JSON into an AdsConfig and checks the outcome, first through FromJson
 * on values built in memory, then through LoadFromFolder on a real ads.json in a temporary folder.
 * The two routes treat bad input differently: FromJson throws std::invalid_argument with the
 * offending key in quotes, while LoadFromFolder logs one line and returns defaults. The folder
 * tests share a fixture that empties the log first, so a line found after a load came from that
 * load.
 */
#include "engine/services/AdsConfig.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace cw {
namespace {

// An empty object sets no key, so these are the defaults. The service tests start from a default
// AdsConfig and count on fill and showSucceeds being true.
TEST(AdsConfig, DefaultsAreOneReadyAdapterThatFillsAndShows) {
    const AdsConfig config = AdsConfig::FromJson(nlohmann::json::object());
    ASSERT_EQ(config.adapters.size(), 1u);
    EXPECT_EQ(config.adapters[0].name, "Stand-in");
    EXPECT_EQ(config.adapters[0].state, AdapterState::Ready);
    EXPECT_TRUE(config.initCompletes);
    EXPECT_DOUBLE_EQ(config.loadDelay, 0.1);
    EXPECT_TRUE(config.fill);
    EXPECT_TRUE(config.showSucceeds);
    EXPECT_DOUBLE_EQ(config.videoLength, 5.0);
}

// The JSON values differ from the defaults, so a key that was read but ignored would fail its
// check. An adapter is a pair of name and number, where 1 becomes Ready and 0 NotReady.
TEST(AdsConfig, ReadsEverySetting) {
    const auto json = nlohmann::json::parse(R"({"adapters": [["NameA", 1], ["NameB", 0]], "init": "never",
        "load_delay": 0.5, "fill": false, "show": "fail", "video_length": 12,
        "reward_type": "cash", "reward_amount": 50, "paid_currency": "EUR", "paid_value": 7})");
    const AdsConfig config = AdsConfig::FromJson(json);
    ASSERT_EQ(config.adapters.size(), 2u);
    EXPECT_EQ(config.adapters[0].name, "NameA");
    EXPECT_EQ(config.adapters[0].state, AdapterState::Ready);
    EXPECT_EQ(config.adapters[1].name, "NameB");
    EXPECT_EQ(config.adapters[1].state, AdapterState::NotReady);
    EXPECT_FALSE(config.initCompletes);
    EXPECT_DOUBLE_EQ(config.loadDelay, 0.5);
    EXPECT_FALSE(config.fill);
    EXPECT_FALSE(config.showSucceeds);
    EXPECT_DOUBLE_EQ(config.videoLength, 12.0);
    EXPECT_EQ(config.rewardType, "cash");
    EXPECT_DOUBLE_EQ(config.rewardAmount, 50.0);
    EXPECT_EQ(config.paidCurrencyCode, "EUR");
    EXPECT_EQ(config.paidValue, 7);
}

// An explicit empty list differs from a missing key, which gives the one default adapter.
TEST(AdsConfig, AnEmptyAdapterListIsKept) {
    EXPECT_TRUE(AdsConfig::FromJson(nlohmann::json::parse(R"({"adapters": []})")).adapters.empty());
}

TEST(AdsConfig, RefusesBadValuesNamingTheKey) {
    // The last three rows are chosen for what narrowing would do: 4294967297 and -4294967295 both
    // become 1 in 32 bits, which is the number for Ready, and 18446744073709551615 becomes -1 as a
    // signed 64-bit value.
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"init": "sometimes"})", "init"},
        {R"({"show": true})", "show"},
        {R"({"fill": "yes"})", "fill"},
        {R"({"load_delay": -1})", "load_delay"},
        {R"({"video_length": "5"})", "video_length"},
        {R"({"adapters": [["A", 2]]})", "adapters[0]"},
        {R"({"adapters": [["A"]]})", "adapters[0]"},
        {R"({"adapters": {"A": 1}})", "adapters"},
        {R"({"fil": true})", "fil"},
        // Wide numbers are refused, never wrapped into a ready adapter or a negative value.
        {R"({"adapters": [["A", 4294967297]]})", "adapters[0]"},
        {R"({"adapters": [["A", -4294967295]]})", "adapters[0]"},
        {R"({"paid_value": 18446744073709551615})", "paid_value"},
    };
    for (const auto& c : cases) {
        try {
            AdsConfig::FromJson(nlohmann::json::parse(c.json));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::invalid_argument& e) {
            // The quotes are part of the search. A message that mentions only "fill" in quotes
            // does not satisfy the row for "fil".
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.key + "\""), std::string::npos)
                << c.json << " -> " << e.what();
        }
    }
    // A top level that is not an object has no key to name, so only the exception type is checked.
    EXPECT_THROW(AdsConfig::FromJson(nlohmann::json::array()), std::invalid_argument);
}

class AdsConfigFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes that run side by side out of each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("cw-ads-config-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        Log::TakeLines();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // load. Writing again replaces the earlier text.
    void Write(const std::string& text) { std::ofstream(folder / "ads.json") << text; }

    std::filesystem::path folder;
};

TEST_F(AdsConfigFolder, MissingFileGivesDefaultsQuietly) {
    const AdsConfig config = AdsConfig::LoadFromFolder(folder);
    EXPECT_TRUE(config.fill);
    EXPECT_TRUE(Log::TakeLines().empty());
}

TEST_F(AdsConfigFolder, ReadsTheFile) {
    Write(R"({"fill": false, "video_length": 2})");
    const AdsConfig config = AdsConfig::LoadFromFolder(folder);
    EXPECT_FALSE(config.fill);
    EXPECT_DOUBLE_EQ(config.videoLength, 2.0);
}

TEST_F(AdsConfigFolder, BadFileWarnsNamingItAndGivesDefaults) {
    // The first text is cut off and does not parse. The second parses, but "never" is a word for
    // "init", not for "show". Both must end in the same warning and defaults.
    for (const char* text : {"{\"fill\": fal", R"({"show": "never"})"}) {
        Write(text);
        const AdsConfig config = AdsConfig::LoadFromFolder(folder);
        EXPECT_TRUE(config.fill);
        EXPECT_TRUE(config.showSucceeds);
        const auto lines = Log::TakeLines();
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_NE(lines[0].find((folder / "ads.json").string()), std::string::npos) << lines[0];
    }
}

// A FIFO in place of the file would block start-up for ever: it is refused at once.
TEST_F(AdsConfigFolder, AFifoIsRefusedWithoutWaiting) {
    // ASSERT matters here: if no FIFO were made, the load would take the quiet missing-file route
    // and the test would check nothing about FIFOs.
    ASSERT_EQ(mkfifo((folder / "ads.json").c_str(), 0600), 0);
    const AdsConfig config = AdsConfig::LoadFromFolder(folder);
    EXPECT_TRUE(config.fill);
    const auto lines = Log::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not a regular file (a FIFO)"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace cw
