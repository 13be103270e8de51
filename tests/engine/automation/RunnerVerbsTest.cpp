// The runner's verbs for calling handlers of any argument count, paths of repeated names, finding
// instances, aiming, the transform and the enabled switch, sounds and advert requests.
#include "engine/automation/ScenarioRunner.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <sstream>

namespace cw {
namespace {

class RunnerVerbs : public ::testing::Test {
protected:
    // Runs the script; every line is kept in `lines`, the values in `values`.
    int Run(const std::string& script) {
        EngineOptions options;
        options.dataDir = data.path.string();
        options.echoLog = false;
        Engine engine(options);
        std::ostringstream out;
        ScenarioRunner runner(engine, out);
        const int code = runner.Run(Json::parse(script));
        lines.clear();
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return code;
    }
    const Json& Value(std::size_t step) const { return lines.at(step).at("value"); }
    std::string LastError() const { return lines.empty() ? "" : lines.back().value("error", ""); }

    test::TempDir data;
    std::vector<Json> lines;
};

TEST_F(RunnerVerbs, TheProfileGatewaysOperationsAreCalledWithTheirArgumentsAndGiveTheirResults) {
    ASSERT_EQ(Run(R"([
        {"set_prefs": {"Cash": 100}},
        {"call": "PlayerPrefsManager.SetCash", "args": [5]},
        {"call": "PlayerPrefsManager.SetUnlockGun", "args": [12, 3]},
        {"call": "PlayerPrefsManager.GetUnlockGun", "args": [12]},
        {"call": "PlayerPrefsManager.GetCash"},
        {"prefs": ["Cash", "UnlockGun12", "UnlockGun1"]}
    ])"), 0) << LastError();
    EXPECT_EQ(Value(1), nullptr);
    EXPECT_EQ(Value(3), 3);
    EXPECT_EQ(Value(4), 105);  // SetCash adds
    EXPECT_EQ(Value(5)["UnlockGun12"]["value"], 3);
    EXPECT_EQ(Value(5)["UnlockGun1"]["kind"], "missing");
}

TEST_F(RunnerVerbs, ACallWhoseArgumentsDoNotFitIsRefusedSayingWhatTheHandlerTakes) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"call": "PlayerPrefsManager.SetUnlockGun", "args": [12]}])", "takes (an integer, an integer), not [12]"},
        {R"([{"call": "PlayerPrefsManager.SetCash", "args": [5000000000]}])", "takes (an integer)"},
        {R"([{"call": "PlayerPrefsManager.SetCash", "args": 5}])", "args is an array"},
        {R"([{"call": "PlayerPrefsManager.SetCash", "args": [5], "on": "Canvas"}])", "class-wide"},
        {R"([{"call": "PlayerPrefsManager.Nothing"}])", "no handler 'Nothing'"},
    };
    for (const auto& [script, error] : cases) {
        EXPECT_NE(Run(script), 0) << script;
        EXPECT_NE(LastError().find(error), std::string::npos) << script << " -> " << LastError();
    }
}

}  // namespace
}  // namespace cw
