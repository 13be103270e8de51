#include "engine/automation/ScenarioRunner.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace cw {
namespace {

std::vector<Json> Lines(const std::string& out) {
    std::vector<Json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

// A component whose references, state and one read-only value the runner reads and writes.
class RunnerProbe : public Component {
public:
    static void Register(TypeBuilder<RunnerProbe>& t) {
        t.Field("label", &RunnerProbe::label);
        t.Field("peer", &RunnerProbe::peer);
        t.Field("others", &RunnerProbe::others);
        t.Field("seen", &RunnerProbe::seen, FieldMode::RunTime);
        t.Field("stamp", &RunnerProbe::stamp, FieldMode::ReadOnly);
        t.Handler("LookAtPeer", &RunnerProbe::LookAtPeer);
        t.Handler("Adopt", &RunnerProbe::Adopt);
    }
    void LookAtPeer() { seen = peer ? peer->label : "nobody"; }
    void Adopt(RunnerProbe* other) { peer = other; }

    std::string label;
    Ref<RunnerProbe> peer;
    std::vector<Ref<SceneObject>> others;
    std::string seen;
    int stamp = 7;
};
CW_REGISTER_TYPE(RunnerProbe)

class ScenarioRunnerTest : public ::testing::Test {
protected:
    int Run(const char* script) {
        EngineOptions options;
        options.dataDir = data.path.string();
        options.echoLog = false;
        Engine engine(options);
        std::ostringstream out;
        ScenarioRunner runner(engine, out);
        const int code = runner.Run(Json::parse(script));
        lines = Lines(out.str());
        return code;
    }
    test::TempDir data;
    std::vector<Json> lines;
};

TEST_F(ScenarioRunnerTest, DrivesTheDemoSceneThroughClicksFieldsAndState) {
    ASSERT_EQ(Run(R"([
        {"set_prefs": {"Cash": 5, "Sensitivity": 0.5, "PlayerName": "Bo"}},
        {"load": "Demo"},
        {"active": ["Canvas/Panel", "Canvas/Nothing"]},
        {"text": ["Canvas/Title"]},
        {"click": "Canvas/Show"},
        {"click": "Canvas/Show"},
        {"active": ["Canvas/Panel"]},
        {"set": {"Button.interactable": false}, "on": "Canvas/Show"},
        {"click": "Canvas/Show"},
        {"get": ["Button.interactable"], "on": "Canvas/Show"},
        {"get": ["Text.text"]},
        {"prefs": ["Cash", "Sensitivity", "PlayerName", "Missing"]},
        {"frames": 3, "dt": 0.5},
        {"seconds": 1},
        {"state": true},
        {"delete_prefs": true},
        {"prefs": ["Cash"]},
        {"quit": true},
        {"frames": 1}
    ])"), 0);
    ASSERT_EQ(lines.size(), 18u);  // nothing runs after quit
    for (const auto& l : lines) EXPECT_TRUE(l["ok"].get<bool>()) << l.dump();
    EXPECT_EQ(lines[2]["value"]["Canvas/Panel"], (Json{{"exists", true}, {"active", false}}));
    EXPECT_EQ(lines[2]["value"]["Canvas/Nothing"]["exists"], false);
    EXPECT_EQ(lines[3]["value"]["Canvas/Title"], "Crosswind demo");
    EXPECT_EQ(lines[4]["value"], true);
    EXPECT_EQ(lines[6]["value"]["Canvas/Panel"]["active"], true);
    EXPECT_EQ(lines[8]["value"], false);  // a non-interactable button takes no click
    EXPECT_EQ(lines[9]["value"]["Button.interactable"], false);
    EXPECT_EQ(lines[10]["value"]["Text.text"], "Crosswind demo");
    const Json prefs = lines[11]["value"];
    EXPECT_EQ(prefs["Cash"], (Json{{"kind", "int"}, {"value", 5}}));
    EXPECT_EQ(prefs["Sensitivity"]["kind"], "float");
    EXPECT_FLOAT_EQ(prefs["Sensitivity"]["value"].get<float>(), 0.5f);
    EXPECT_EQ(prefs["PlayerName"], (Json{{"kind", "text"}, {"value", "Bo"}}));
    EXPECT_EQ(prefs["Missing"]["kind"], "missing");
    EXPECT_EQ(lines[13]["value"], 60);
    const Json state = lines[14]["value"];
    EXPECT_EQ(state["scene"], "Demo");
    EXPECT_NEAR(state["real_time"].get<double>(), 2.5, 1e-9);
    EXPECT_NEAR(state["game_time"].get<double>(), 3 * (1.0 / 3.0) + 1.0, 1e-6);  // steps cap at 1/3 s
    EXPECT_EQ(state["frame"], 63);
    EXPECT_EQ(lines[16]["value"]["Cash"]["kind"], "missing");
}

TEST_F(ScenarioRunnerTest, AStepThatCannotBeDoneStopsTheRunWithAReason) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {R"([{"load": "NoSuchScene"}])", "NoSuchScene"},
        {R"([{"load": "Demo"}, {"click": "Canvas/Missing"}])", "no object at 'Canvas/Missing'"},
        {R"([{"load": "Demo"}, {"call": "Button.NoSuch"}])", "no handler 'NoSuch'"},
        {R"([{"load": "Demo"}, {"get": ["Nope.field"]}])", "no registered type named 'Nope'"},
        {R"([{"load": "Demo"}, {"get": ["Button.nope"]}])", "no field 'nope'"},
        {R"([{"load": "Demo"}, {"set": {"Button.interactable": 3}}])", "true or false"},
        {R"([{"frames": -1}])", "whole number"},
        {R"([{"dance": true}])", "no known verb"},
        {R"([{"set_prefs": {"Cash": [1]}}])", "integer, a number or a text"},
        // Numbers that would wrap or overflow are refused, never stored or run changed.
        {R"([{"set_prefs": {"Cash": 18446744073709551615}}])", "outside the 32-bit range"},
        {R"([{"set_prefs": {"Sensitivity": 1e300}}])", "outside the 32-bit float range"},
        {R"([{"frames": 4294967297}])", "whole number from 0 to 2147483647"},
        {R"([{"seconds": 1e300}])", "more than 10,000,000 frames"},
        // A typing mistake in a name is an error, not a silent nothing.
        {R"([{"input": {"buttons": ["fire1"]}, "frames": 2}])", "unknown button \"fire1\""},
        {R"([{"input": {"axes": {"Mouse Z": 1}}}])", "unknown axis \"Mouse Z\""},
        // Only "input" takes "frames" beside it.
        {R"([{"frames": 2, "seconds": 1}])", "names one verb"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Run(c.script), 0) << c.script;
        ASSERT_FALSE(lines.empty());
        EXPECT_FALSE(lines.back()["ok"].get<bool>());
        EXPECT_NE(lines.back()["error"].get<std::string>().find(c.error), std::string::npos)
            << c.script << " -> " << lines.back().dump();
    }
}

// On an object with two components of one type, "@Twin" means the first wherever it is written,
// and what `get` prints leads `set` back to the same component.
TEST_F(ScenarioRunnerTest, ReferencesResolveByOneRuleAndReadBackAsTheyResolve) {
    test::TempAssets assets;
    assets.Write("scenes/Twins.json", R"({"objects": [
        {"name": "Twin", "components": [{"type": "RunnerProbe", "fields": {"label": "first"}},
                                        {"type": "RunnerProbe", "fields": {"label": "second"}}]},
        {"name": "Holder", "components": [{"type": "RunnerProbe", "fields": {"peer": "@Twin", "others": ["@Twin", "@Holder"]}}]}
    ]})");
    ASSERT_EQ(Run(R"([
        {"load": "Twins"},
        {"get": ["RunnerProbe.peer", "RunnerProbe.others"], "on": "Holder"},
        {"set": {"RunnerProbe.peer": "@Twin#RunnerProbe[1]"}, "on": "Holder"},
        {"call": "RunnerProbe.LookAtPeer", "on": "Holder"},
        {"get": ["RunnerProbe.peer", "RunnerProbe.seen"], "on": "Holder"},
        {"set": {"RunnerProbe.peer": "@Twin"}, "on": "Holder"},
        {"call": "RunnerProbe.LookAtPeer", "on": "Holder"},
        {"get": ["RunnerProbe.seen"], "on": "Holder"},
        {"call": "RunnerProbe.Adopt", "args": ["@Twin"], "on": "Holder"},
        {"set": {"RunnerProbe.seen": "reset"}, "on": "Holder"},
        {"call": "RunnerProbe.LookAtPeer", "on": "Holder"},
        {"get": ["RunnerProbe.seen", "RunnerProbe.stamp"], "on": "Holder"}
    ])"), 0) << (lines.empty() ? "" : lines.back().dump());
    EXPECT_EQ(lines[1]["value"]["RunnerProbe.peer"], "@Twin#RunnerProbe");
    EXPECT_EQ(lines[1]["value"]["RunnerProbe.others"], Json::array({"@Twin", "@Holder"}));
    EXPECT_EQ(lines[4]["value"]["RunnerProbe.peer"], "@Twin#RunnerProbe[1]");
    EXPECT_EQ(lines[4]["value"]["RunnerProbe.seen"], "second");
    EXPECT_EQ(lines[7]["value"]["RunnerProbe.seen"], "first");
    EXPECT_EQ(lines[11]["value"]["RunnerProbe.seen"], "first");
    EXPECT_EQ(lines[11]["value"]["RunnerProbe.stamp"], 7);

    const std::pair<const char*, const char*> refused[] = {
        {R"({"set": {"RunnerProbe.stamp": 1}, "on": "Holder"})", "RunnerProbe.stamp: read-only"},
        {R"({"set": {"RunnerProbe.peer": "@Twin#RunnerProbe[2]"}, "on": "Holder"})", "the object has no RunnerProbe number 3"},
        {R"({"set": {"RunnerProbe.others": ["@Twin", "@Nowhere"]}, "on": "Holder"})", "entry 1: reference \"@Nowhere\" leads to no object"},
    };
    for (const auto& [step, error] : refused) {
        EXPECT_NE(Run(("[{\"load\": \"Twins\"}, " + std::string(step) + "]").c_str()), 0) << step;
        EXPECT_NE(lines.back().value("error", "").find(error), std::string::npos) << lines.back().dump();
    }
}

// A stored float reads back as the number that was written, not as its nearest double.
TEST_F(ScenarioRunnerTest, StoredFloatsReadBackAsWritten) {
    EXPECT_EQ(Run(R"([{"set_prefs": {"Sensitivity": 0.4}}, {"prefs": ["Sensitivity"]}])"), 0);
    EXPECT_EQ(lines.back()["value"]["Sensitivity"], Json({{"kind", "float"}, {"value", 0.4}}));
}

TEST_F(ScenarioRunnerTest, TheExecutableExitsNonZeroAfterAFailedStep) {
    const auto script = data.path / "bad.json";
    std::ofstream(script) << R"([{"load": "Demo"}, {"click": "Canvas/Missing"}, {"state": true}])";
    const std::string command = std::string(CROSSWIND_BINARY) + " --headless --script " + script.string() +
                                " --data-dir " + (data.path / "d").string() + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_NE(WEXITSTATUS(status), 0);
    const auto printed = Lines(out);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(printed[0]["ok"].get<bool>());
    EXPECT_FALSE(printed[1]["ok"].get<bool>());
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

// Without a script the headless game plays its demonstration script and says so.
TEST(HeadlessGame, WithoutAScriptPlaysTheDemoAndSaysSo) {
    test::TempDir data;
    const std::string command = std::string(CROSSWIND_BINARY) + " --headless --data-dir " + data.path.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << out;
    EXPECT_NE(out.find("demo"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("verb":"click")"), std::string::npos) << out;
    EXPECT_EQ(out.find(R"("ok":false)"), std::string::npos) << out;
}

}  // namespace
}  // namespace cw
