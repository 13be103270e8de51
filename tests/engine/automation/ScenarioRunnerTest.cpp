/*
 * Drives scripted JSON steps through the engine and compares the JSON replies, one per executed
 * step, with what is expected. The fixture tests run in process: Run builds an engine over a
 * temporary data folder, feeds it a script and leaves the parsed replies in lines, where index i
 * answers step i. Two probe components give the scripts references, handlers and number ranges to
 * exercise. The remaining tests start the real executable through a shell and judge its exit code
 * and captured output. A failed step ends a run with a non-zero code, so the last reply holds the
 * error.
 */
#include "engine/automation/ScenarioRunner.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sstream>

namespace cw {
namespace {

// Parses each output line by itself, so a line that is not a complete JSON value makes the parse
// throw and the calling test fail. That is how tests which only count replies still prove the
// output is well formed.
std::vector<Json> Lines(const std::string& out) {
    std::vector<Json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

// A component whose references, state and one read-only value the runner reads and writes.
class RunnerProbe : public Component {
public:
    // The strings are the names that scene files and script steps use, as in "RunnerProbe.peer".
    // The modes matter to the tests: a Designer field is filled from a scene, seen is RunTime yet
    // a script step can still write it, and stamp is ReadOnly, so get returns 7 while set is
    // refused.
    static void Register(TypeBuilder<RunnerProbe>& t) {
        t.Field("label", &RunnerProbe::label, FieldMode::Designer);
        t.Field("peer", &RunnerProbe::peer, FieldMode::Designer);
        t.Field("others", &RunnerProbe::others, FieldMode::Designer);
        t.Field("seen", &RunnerProbe::seen, FieldMode::RunTime);
        t.Field("stamp", &RunnerProbe::stamp, FieldMode::ReadOnly);
        t.Handler("LookAtPeer", &RunnerProbe::LookAtPeer);
        t.Handler("Adopt", &RunnerProbe::Adopt);
    }
    // Copies the label of the referenced component into seen, which lets a script tell two
    // components of one type apart by reading text. An unset peer gives "nobody" instead of a null
    // dereference.
    void LookAtPeer() { seen = peer ? peer->label : "nobody"; }
    // Takes a component pointer, so a script argument such as "@Twin" has to be resolved from an
    // object to one of its components before the call.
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
    // Runs one script on a fresh engine and returns the runner's exit code. Nothing in memory
    // survives from one call to the next, so each script must load its own scene; only what was
    // written under the data folder carries over within a test.
    int Run(const std::string& script) {
        EngineOptions options;
        options.dataDir = data.path.string();
        options.echoLog = false;
        Engine engine(options);
        std::ostringstream out;
        ScenarioRunner runner(engine, out);
        const int code = runner.Run(Json::parse(script));
        // Replaces the replies of the previous call, so a test must check them before it calls Run
        // again.
        lines = Lines(out.str());
        return code;
    }
    // GoogleTest builds a new fixture for each test, so the stored profile is shared by the Run
    // calls of one test but not between tests.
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
    // The script has 19 steps and quit is the eighteenth, so the closing frames step leaves no
    // reply.
    ASSERT_EQ(lines.size(), 18u);  // nothing runs after quit
    for (const auto& l : lines) EXPECT_TRUE(l["ok"].get<bool>()) << l.dump();
    EXPECT_EQ(lines[2]["value"]["Canvas/Panel"], (Json{{"exists", true}, {"active", false}}));
    // Asking about a path that leads nowhere is a valid question with the answer false, whereas
    // clicking such a path is an error that ends the run.
    EXPECT_EQ(lines[2]["value"]["Canvas/Nothing"]["exists"], false);
    EXPECT_EQ(lines[3]["value"]["Canvas/Title"], "Crosswind demo");
    EXPECT_EQ(lines[4]["value"], true);
    // Show was clicked twice before this reply, so the second click must leave the panel open and
    // not toggle it.
    EXPECT_EQ(lines[6]["value"]["Canvas/Panel"]["active"], true);
    // The step itself still counts as ok; value false says the click was not taken, and the script
    // goes on.
    EXPECT_EQ(lines[8]["value"], false);  // a non-interactable button takes no click
    EXPECT_EQ(lines[9]["value"]["Button.interactable"], false);
    EXPECT_EQ(lines[10]["value"]["Text.text"], "Crosswind demo");
    const Json prefs = lines[11]["value"];
    EXPECT_EQ(prefs["Cash"], (Json{{"kind", "int"}, {"value", 5}}));
    EXPECT_EQ(prefs["Sensitivity"]["kind"], "float");
    // 0.5 is exact in binary, so float rounding plays no part here; a value that does round is
    // covered by StoredFloatsReadBackAsWritten.
    EXPECT_FLOAT_EQ(prefs["Sensitivity"]["value"].get<float>(), 0.5f);
    EXPECT_EQ(prefs["PlayerName"], (Json{{"kind", "text"}, {"value", "Bo"}}));
    EXPECT_EQ(prefs["Missing"]["kind"], "missing");
    // One second is played as 60 frames, and the reply holds that number of frames.
    EXPECT_EQ(lines[13]["value"], 60);
    const Json state = lines[14]["value"];
    EXPECT_EQ(state["scene"], "Demo");
    // Real time takes the full steps: 3 * 0.5 + 1 = 2.5. Game time below counts only 1/3 for each
    // of the three long frames, which gives 1 + 1 = 2.
    EXPECT_NEAR(state["real_time"].get<double>(), 2.5, 1e-9);
    EXPECT_NEAR(state["game_time"].get<double>(), 3 * (1.0 / 3.0) + 1.0, 1e-6);  // steps cap at 1/3 s
    // 3 frames plus the 60 of the seconds step. Loading, clicking and reading therefore add no
    // frames of their own.
    EXPECT_EQ(state["frame"], 63);
    EXPECT_EQ(state["pointer"], "free") << "no game holds the pointer here";
    // Cash was 5 at reply 11, so "missing" here shows that delete_prefs took effect within the
    // same run.
    EXPECT_EQ(lines[16]["value"]["Cash"]["kind"], "missing");
}

TEST_F(ScenarioRunnerTest, AStepThatCannotBeDoneStopsTheRunWithAReason) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Each script fails at its last step, and the second text is a part of the error expected
    // there. The numbers sit just past a limit or would wrap into a plausible value:
    // 18446744073709551615 cut to 32 bits is -1, 4294967297 is 2^32 + 1 and would become 1, and
    // 10000001 is one frame over the cap.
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
        {R"([{"input": {"axis": {"Mouse X": 1}}}])", "input: unknown key \"axis\""},
        // An index is digits as the runner prints them: a sign or a leading zero is no index.
        {R"([{"load": "Demo"}, {"click": "Canvas[-0]/Show"}])", "no object at 'Canvas[-0]/Show'"},
        {R"([{"load": "Demo"}, {"active": ["Canvas[+0]"]}, {"click": "Canvas[00]/Show"}])", "no object at 'Canvas[00]/Show'"},
        // Only "input" takes "frames" beside it.
        {R"([{"frames": 2, "seconds": 1}])", "names one verb"},
        // A step's dt keeps to the range of --dt (1e17 would stop the clock for good), and
        // frames has the cap of seconds.
        {R"([{"frames": 1, "dt": 1e17}])", "dt takes real seconds per frame, a number from 0.000001 to 1"},
        {R"([{"frames": 1, "dt": 1e-9}])", "dt takes real seconds"},
        {R"([{"frames": 10000001}])", "more than the 10,000,000 frames"},
        {R"([{"input": {}, "frames": 10000001}])", "from 1 to 10,000,000"},
        // Flag verbs take true, and a key no verb takes is refused.
        {R"([{"delete_prefs": false}])", "delete_prefs takes true"},
        {R"([{"quit": false}])", "quit takes true"},
        {R"([{"boot": "Menus"}])", "boot takes true"},
        {R"([{"state": 1}])", "state takes true"},
        {R"([{"events": null}])", "events takes true"},
        {R"([{"log": "all"}])", "log takes true"},
        {R"([{"seconds": 1, "dt": 0.5}])", "a \"seconds\" step has no key \"dt\" (it takes no other keys)"},
        {R"([{"frames": 1, "dtt": 0.5}])", "a \"frames\" step has no key \"dtt\" (its other keys: \"dt\")"},
        {R"([{"get": ["Button.interactable"], "onn": "Canvas/Show"}])", "has no key \"onn\""},
        {R"([{"input": {"axes": {"Mouse X": 1e300}}}])", "input.axes.Mouse X must be a number from"},
        // A NUL in a name does not cut the message short.
        {R"([{"load": "Bad\u0000Name"}])", "Bad\\x00Name"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Run(c.script), 0) << c.script;
        // An assertion that stops the test, because back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_FALSE(lines.back()["ok"].get<bool>());
        // Looks for a fragment and not the whole message, so the wording around it may change
        // without touching the table.
        EXPECT_NE(lines.back()["error"].get<std::string>().find(c.error), std::string::npos)
            << c.script << " -> " << lines.back().dump();
    }
}

// On an object with two components of one type, "@Twin" means the first wherever it is written,
// and what `get` prints leads `set` back to the same component.
TEST_F(ScenarioRunnerTest, ReferencesResolveByOneRuleAndReadBackAsTheyResolve) {
    test::TempAssets assets;
    // The file name without its extension is what the load step asks for, so the scene has to be
    // on disk before Run.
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
    // A component reference prints as object, '#' and type, with no index for the first of its
    // type; the second prints as "[1]". The entries of others refer to objects, so they read back
    // as plain "@Twin".
    EXPECT_EQ(lines[1]["value"]["RunnerProbe.peer"], "@Twin#RunnerProbe");
    EXPECT_EQ(lines[1]["value"]["RunnerProbe.others"], Json::array({"@Twin", "@Holder"}));
    EXPECT_EQ(lines[4]["value"]["RunnerProbe.peer"], "@Twin#RunnerProbe[1]");
    // The set step before it pointed peer at index 1, and LookAtPeer then copied that component's
    // label.
    EXPECT_EQ(lines[4]["value"]["RunnerProbe.seen"], "second");
    EXPECT_EQ(lines[7]["value"]["RunnerProbe.seen"], "first");
    // seen already held "first" from the earlier call, so the script overwrites it with "reset";
    // only a LookAtPeer that really ran after Adopt can bring "first" back.
    EXPECT_EQ(lines[11]["value"]["RunnerProbe.seen"], "first");
    EXPECT_EQ(lines[11]["value"]["RunnerProbe.stamp"], 7);

    // Indexes in a reference count from 0 but the message counts from 1, so "[2]" is reported as
    // number 3. List entries are reported from 0, so "@Nowhere", the second one, is entry 1.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"set": {"RunnerProbe.stamp": 1}, "on": "Holder"})", "RunnerProbe.stamp: read-only"},
        {R"({"set": {"RunnerProbe.peer": "@Twin#RunnerProbe[2]"}, "on": "Holder"})", "the object has no RunnerProbe number 3"},
        {R"({"set": {"RunnerProbe.others": ["@Twin", "@Nowhere"]}, "on": "Holder"})", "entry 1: reference \"@Nowhere\" leads to no object"},
    };
    for (const auto& [step, error] : refused) {
        // The load is repeated in front of each step because every Run starts with an engine that
        // has no scene from the last one.
        EXPECT_NE(Run(("[{\"load\": \"Twins\"}, " + std::string(step) + "]").c_str()), 0) << step;
        // value() yields an empty text when the reply has no error, so an unexpected success fails
        // the comparison and prints the reply instead of throwing.
        EXPECT_NE(lines.back().value("error", "").find(error), std::string::npos) << lines.back().dump();
    }
}

// What the runner prints is JSON on every line, whatever bytes a scene or the profile holds.
TEST_F(ScenarioRunnerTest, TextThatIsNotUtf8IsPrintedEscaped) {
    test::TempAssets assets;
    // The byte 0xFF cannot occur in valid UTF-8. The load is expected to fail with an error that
    // quotes the object's name, which is what carries the byte into the output.
    assets.Write("scenes/Named.json", "{\"objects\": [{\"name\": \"A\xFF\", \"colour\": 1}]}");
    {
        // The inner block destroys this store before Run starts an engine on the same data folder.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(data.path / "profile.db"));
        ASSERT_TRUE(store.SetString("PlayerName", "Bo\xFF"));
    }
    EXPECT_EQ(Run(R"([{"prefs": ["PlayerName"]}, {"log": true}, {"load": "Named"}])"), 1);
    ASSERT_EQ(lines.size(), 3u);  // each line parsed as JSON
    // EF BF BD is U+FFFD, the replacement character: the bad byte is replaced and the text before
    // it is kept.
    EXPECT_EQ(lines[0]["value"]["PlayerName"]["value"], "Bo\xEF\xBF\xBD");
    EXPECT_FALSE(lines[2]["ok"].get<bool>());
    EXPECT_NE(lines[2]["error"].get<std::string>().find("A\xEF\xBF\xBD"), std::string::npos) << lines[2].dump();
}

// A step holding a structure nested far past anything real is refused with a short message.
TEST_F(ScenarioRunnerTest, DeeplyNestedStepsAreRefusedShortly) {
    // 200,000 levels make a text of 400,000 characters, while the reply may hold fewer than 300.
    // The expected fragments end in "[[[[" because a message shows only the start of the value.
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    const std::pair<std::string, const char*> cases[] = {
        {"[{\"dance\": " + deep + "}]", "no known verb in {\"dance\": [[[["},
        {"[{\"get\": " + deep + "}]", "get takes an array of texts, got [[[["},
        {"[{\"text\": " + deep + "}]", "text takes an array of object paths, got [[[["},
        {"[{\"load\": \"Demo\"}, {\"call\": \"Button.Press\", \"args\": " + deep + "}]", "handler 'Press' takes nothing, not [[[["},
        {"[{\"load\": \"Demo\"}, {\"call\": \"Image.SetFillAmount\", \"args\": [" + deep + "]}]", "takes (a number), not [[[["},
        {"[{\"boot\": " + deep + "}]", "boot takes true"},
    };
    for (const auto& [script, error] : cases) {
        EXPECT_NE(Run(script), 0);
        ASSERT_FALSE(lines.empty());
        const std::string said = lines.back()["error"].get<std::string>();
        EXPECT_LT(said.size(), 300u);
        EXPECT_NE(said.find(error), std::string::npos) << said;
    }
}

// A refused flag verb leaves the profile as it was.
TEST_F(ScenarioRunnerTest, ARefusedDeleteKeepsTheProfile) {
    // The first step's write stays even though the run fails at the second; steps are not rolled
    // back together.
    EXPECT_NE(Run(R"([{"set_prefs": {"Cash": 5}}, {"delete_prefs": false}])"), 0);
    // A second engine reads the value, so the 5 must come from the stored profile and not from
    // memory.
    EXPECT_EQ(Run(R"([{"prefs": ["Cash"]}])"), 0);
    EXPECT_EQ(lines.back()["value"]["Cash"]["value"], 5);
}

// A probe with an int handler and a float field for the range checks of calls and writes.
class RangeProbe : public Component {
public:
    // counted is left unregistered, so a script cannot read it; the tests judge calls to Count by
    // the exit code and the error text.
    static void Register(TypeBuilder<RangeProbe>& t) {
        t.Field("speed", &RangeProbe::speed, FieldMode::Designer);
        t.Handler("Count", &RangeProbe::Count);
    }
    void Count(int n) { counted = n; }
    float speed = 1.0f;
    int counted = 0;
};
CW_REGISTER_TYPE(RangeProbe)

TEST_F(ScenarioRunnerTest, ArgumentsAndWritesOutsideTheirRangeAreRefused) {
    test::TempAssets assets;
    assets.Write("scenes/Probe.json", R"({"objects": [{"name": "P", "components": [{"type": "RangeProbe"}]}]})");
    // The integers lie outside the 32-bit range and would turn into ordinary values if cut:
    // 4294967297 into 1, and -2147483649 into 2147483647. 1e308 fits a double but exceeds the
    // largest float, about 3.4e38.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"call": "RangeProbe.Count", "args": [4294967297]})", "takes an integer from -2147483648 to 2147483647, not 4294967297"},
        {R"({"call": "RangeProbe.Count", "args": [-2147483649]})", "takes an integer from"},
        {R"({"call": "RangeProbe.Count", "args": [18446744073709551615]})", "takes an integer from"},
        {R"({"set": {"RangeProbe.speed": 1e308}})", "RangeProbe.speed: the number 1e+308 is beyond the range of a 32-bit float"},
    };
    for (const auto& [step, error] : cases) {
        EXPECT_NE(Run(std::string(R"([{"load": "Probe"}, )") + step + "]"), 0) << step;
        // Two replies mean that the load succeeded and the refusal came from the step under test.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[1]["error"].get<std::string>().find(error), std::string::npos) << lines[1].dump();
    }
    // The accepted side of the limits: the largest 32-bit integer, and 3e38, which is still below
    // the largest float.
    EXPECT_EQ(Run(R"([{"load": "Probe"}, {"call": "RangeProbe.Count", "args": [2147483647]},
                      {"set": {"RangeProbe.speed": 3e38}}, {"get": ["RangeProbe.speed"]}])"), 0);
    // 3e38 has no exact float form, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(lines.back()["value"]["RangeProbe.speed"].get<float>(), 3e38f);
}

// A build list with a bad entry stops the boot with the reason, not half a game.
TEST_F(ScenarioRunnerTest, BootRefusesABadBuildListWithTheReason) {
    test::TempAssets assets;
    assets.Write("scenes/BuildList.json", R"(["Boot", "Menus", 3, "StoryOne_Levels"])");
    assets.Write("scenes/Boot.json", R"({"objects": []})");
    EXPECT_NE(Run(R"([{"boot": true}])"), 0);
    ASSERT_EQ(lines.size(), 1u);
    // Entries count from 0, so the number 3, third in the list, is reported as entry 2. The single
    // reply shows that boot itself failed.
    EXPECT_NE(lines[0]["error"].get<std::string>().find("build list is refused: scenes/BuildList.json: entry 2 must be a scene name, got 3"),
              std::string::npos)
        << lines[0].dump();
}

// A stored float reads back as the number that was written, not as its nearest double.
TEST_F(ScenarioRunnerTest, StoredFloatsReadBackAsWritten) {
    EXPECT_EQ(Run(R"([{"set_prefs": {"Sensitivity": 0.4}}, {"prefs": ["Sensitivity"]}])"), 0);
    // The comparison is exact on purpose. The float nearest to 0.4, widened to double, is about
    // 0.400000006 and would not equal 0.4, so the reply has to carry the short decimal form.
    EXPECT_EQ(lines.back()["value"]["Sensitivity"], Json({{"kind", "float"}, {"value", 0.4}}));
}

TEST_F(ScenarioRunnerTest, TheExecutableExitsNonZeroAfterAFailedStep) {
    const auto script = data.path / "bad.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the process below opens it.
    std::ofstream(script) << R"([{"load": "Demo"}, {"click": "Canvas/Missing"}, {"state": true}])";
    // Error output is discarded so that only the replies reach Lines, which accepts nothing but
    // JSON.
    const std::string command = std::string(CROSSWIND_BINARY) + " --headless --script " + script.string() +
                                " --data-dir " + (data.path / "d").string() + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // pclose waits for the process and returns a wait status, not the exit code; WEXITSTATUS takes
    // the code out of it.
    const int status = pclose(pipe);
    EXPECT_NE(WEXITSTATUS(status), 0);
    const auto printed = Lines(out);
    // The state step after the failed click must leave no reply.
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(printed[0]["ok"].get<bool>());
    EXPECT_FALSE(printed[1]["ok"].get<bool>());
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

struct Outcome {
    int exitCode;
    std::string output;
};

// Runs the executable to its end and returns its exit code with both output streams merged, so a
// message is found whichever stream carries it. The arguments pass through a shell: '' becomes an
// empty argument, and a path with spaces would be split. A run stopped by the time limit gives
// timeout's own code, 124, and a failed popen gives -1.
Outcome RunGame(const std::string& arguments) {
    // Bounded: a read that blocked would otherwise hang the suite.
    const std::string command = "timeout 30 " + std::string(CROSSWIND_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    return {WEXITSTATUS(pclose(pipe)), out};
}

// Bad command-line values are refused with a short message before anything starts.
TEST(HeadlessGame, RefusesBadOptionsAndFilesThatAreNotScripts) {
    test::TempDir data;
    const auto fifo = data.path / "script.json";
    // Opening a FIFO for reading blocks until a writer appears, and none does here, so the game
    // has to look at the file's type before it opens it. /dev/zero covers the other trap, a read
    // that has no end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string dir = " --data-dir " + (data.path / "d").string();
    // The seed cases lie around the unsigned 64-bit range: -1 is below it and 18446744073709551616
    // is 2^64, one past its top. The empty --data-dir case leaves out dir, since that would add a
    // second --data-dir.
    const std::pair<std::string, const char*> cases[] = {
        {"--headless --seed -1" + dir, "takes a whole number from 0 to 18446744073709551615"},
        {"--headless --seed 18446744073709551616" + dir, "takes a whole number from 0 to 18446744073709551615"},
        {"--headless --seed ''" + dir, "takes a whole number"},
        {"--headless --seed 12x" + dir, "takes a whole number"},
        {"--headless --data-dir ''", "takes a folder name, not an empty text"},
        {"--script /dev/zero" + dir, "/dev/zero: not a regular file (a character device)"},
        {"--script " + fifo.string() + dir, "not a regular file (a FIFO)"},
    };
    for (const auto& [arguments, message] : cases) {
        const Outcome o = RunGame(arguments);
        EXPECT_NE(o.exitCode, 0) << arguments;
        // 124 is also non-zero, so without this check a hang would pass for a refusal.
        EXPECT_NE(o.exitCode, 124) << arguments << ": timed out";
        EXPECT_NE(o.output.find(message), std::string::npos) << arguments << " -> " << o.output;
    }
    const auto script = data.path / "state.json";
    std::ofstream(script) << R"([{"state": true}])";
    // The largest 64-bit seed is accepted, which shows that the upper limit in the message is
    // inclusive and that a regular script file passes the file check.
    const Outcome ok = RunGame("--script " + script.string() + " --seed 18446744073709551615" + dir);
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
}

// A recording far larger than any run (sparse: no disk is used) is refused by its size at once,
// whether or not it holds a line break, instead of being read into memory.
TEST(HeadlessGame, ReplayRefusesAHugeFileBeforeReadingIt) {
    test::TempDir data;
    const auto huge = data.path / "huge.json";
    std::ofstream{huge}.put('{');
    // 20 * 2^30 is 21474836480, the size the message must name. The cast comes first because the
    // shift would overflow a 32-bit int. Growing the file leaves the '{' at its start and fills
    // the rest with zero bytes.
    std::filesystem::resize_file(huge, std::uintmax_t(20) << 30);
    const Outcome o = RunGame("--headless --replay " + huge.string() + " --data-dir " + (data.path / "d").string());
    // The exact code also rules out 124, so a replay that was still reading when the time limit
    // struck would fail here.
    EXPECT_EQ(o.exitCode, 2) << o.output;
    EXPECT_NE(o.output.find("holds 21474836480 bytes"), std::string::npos) << o.output;
}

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
    // The fragment has no space after the colon, so it matches only compactly printed replies.
    // Finding it also gives weight to the next check, which searches for "ok":false in that same
    // form and would pass on output that held no replies at all.
    EXPECT_NE(out.find(R"("verb":"click")"), std::string::npos) << out;
    EXPECT_EQ(out.find(R"("ok":false)"), std::string::npos) << out;
}

}  // namespace
}  // namespace cw
