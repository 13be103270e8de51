/*
 * Drives scene and prefab loading end to end: JSON goes into temporary asset files, SceneManager
 * or Spawn turns it into objects in a world, and the tests look at those objects or at the refusal
 * message. The probe component carries a field of many kinds and writes its life-cycle calls and
 * event handlers into one static log, so the order and number of calls can be checked. A second
 * static, the destroy hook, lets a test run code in the middle of a scene's teardown. Both statics
 * outlive a test, so the fixture clears the log before each one and the hook after it.
 */
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace cw {
namespace {

// The log shared by the probes and the tests. It is a function-local static, so entries stay until
// someone clears it; tests that compare the whole log or count entries clear it just before the
// step they measure.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Run by every SceneProbe's OnDestroyed while set.
std::function<void()>& OnDestroyHook() {
    // Empty by default, and OnDestroyed tests it before calling. Tests store lambdas that capture
    // their locals by reference, so the hook must not stay set after the test body has returned.
    static std::function<void()> hook;
    return hook;
}

// A value whose reader trusts the JSON kind, as a hastily written one might.
struct LooseNumber {
    // The default 0 stays unless a file names the field.
    int value = 0;
};

}  // namespace

// A specialisation has to stand in the template's own namespace, which is why the unnamed
// namespace is closed above and opened again below. It must also come before SceneProbe::Register,
// whose Field call for "loose" needs it.
template <>
struct FieldCodec<LooseNumber> {
    static constexpr const char* kind = "int";
    static Json Write(const LooseNumber& n) { return n.value; }
    // Reads without checking the kind and without using the LoadContext, so a text here has to be
    // turned into an error by the caller. The bad-file case with "loose": "x" expects that error
    // to say "wrong kind" and still name A/B and SceneProbe.loose.
    static void Read(const Json& j, LooseNumber& n, LoadContext&) { n.value = j.get<int>(); }
};

namespace {

// The data asset the probes point to with "asset:data/...". It has one field for each rule tested
// on assets: plain values, a prefab path, run-time state and a reference to a scene object.
class SceneProbeData : public Asset {
public:
    static void Register(TypeBuilder<SceneProbeData>& t) {
        t.Field("numbers", &SceneProbeData::numbers, FieldMode::Designer);
        t.Field("spawn", &SceneProbeData::spawn, FieldMode::Designer);
        // Run-time mode is what makes data/Ticking.json fail: its "numbers" is accepted as a
        // designer field, its "count" is refused.
        t.Field("count", &SceneProbeData::count, FieldMode::RunTime);
        t.Field("anchor", &SceneProbeData::anchor, FieldMode::Designer);
    }
    std::vector<int> numbers;
    Prefab spawn;
    int count = 0;
    Ref<SceneObject> anchor;  // refused in a file: a data asset outlives the scenes
};
// Files name the type by this same word in their "type" key, as data/Probe.json does.
CW_REGISTER_TYPE(SceneProbeData)

class SceneProbe : public Component {
public:
    // The texts given here are the keys used in the scene files and in the error messages
    // ("SceneProbe.count"), so renaming one breaks the JSON below. "ticks" is the one field in
    // run-time mode; the two handlers are the names an event binding may give.
    static void Register(TypeBuilder<SceneProbe>& t) {
        t.Field("count", &SceneProbe::count, FieldMode::Designer);
        t.Field("speed", &SceneProbe::speed, FieldMode::Designer);
        t.Field("label", &SceneProbe::label, FieldMode::Designer);
        t.Field("other", &SceneProbe::other, FieldMode::Designer);
        t.Field("peer", &SceneProbe::peer, FieldMode::Designer);
        t.Field("data", &SceneProbe::data, FieldMode::Designer);
        t.Field("onPoke", &SceneProbe::onPoke, FieldMode::Designer);
        t.Field("loose", &SceneProbe::loose, FieldMode::Designer);
        t.Field("others", &SceneProbe::others, FieldMode::Designer);
        t.Field("ticks", &SceneProbe::ticks, FieldMode::RunTime);
        t.Field("shape", &SceneProbe::shape, FieldMode::Designer);
        t.Handler("Poke", &SceneProbe::Poke);
        t.Handler("PokeWith", &SceneProbe::PokeWith);
    }
    // Adds the name of `other` when it is already set. That is how the log proves references are
    // resolved before this call: "OnCreated Root other=Child" could not be written if they were
    // filled in later.
    void OnCreated() override {
        Calls().push_back("OnCreated " + GetSceneObject().GetName() + (other ? " other=" + other->GetName() : ""));
    }
    // Logs first and runs the hook second, so the entry for this object comes before those of
    // anything the hook does.
    void OnDestroyed() override {
        Calls().push_back("OnDestroyed " + GetSceneObject().GetName());
        if (OnDestroyHook()) OnDestroyHook()();
    }
    void Poke() { Calls().push_back("Poke " + GetSceneObject().GetName()); }
    // The int parameter decides which "arg" a binding may carry: 4 is passed on, while "x" or
    // 4294967297 is refused when the file is loaded, before any event is raised.
    void PokeWith(int n) { Calls().push_back("PokeWith " + std::to_string(n)); }

    // The defaults differ from what scenes/First.json sets (1 against 7, 2.5 against 1, "none"
    // against "hello"), so a field the loader skipped would show.
    int count = 1;
    float speed = 2.5f;
    std::string label = "none";
    Ref<SceneObject> other;
    // A reference to a component, written "@path#Type", where `other` refers to an object and is
    // written "@path".
    Ref<SceneProbe> peer;
    std::shared_ptr<SceneProbeData> data;
    Event onPoke;
    LooseNumber loose;
    std::vector<Ref<SceneObject>> others;
    int ticks = 0;
    FillShape shape = FillShape::Horizontal;
};
CW_REGISTER_TYPE(SceneProbe)

class SceneProbeVariant : public SceneProbe {
public:
    static void Register(TypeBuilder<SceneProbeVariant>& t) { t.Base<SceneProbe>(); }
};
CW_REGISTER_TYPE(SceneProbeVariant)

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        SceneManager::Attach(world);
        // Attach reads scenes/BuildList.json itself, so the list is set after it. The order gives
        // the build indices used below: "First" is 0 and "Second" is 1. Scenes outside the list,
        // such as "Wide" or "Third", still load by name.
        SceneManager::SetBuildList({"First", "Second"});
        // The one scene that uses everything at once: fields, references to an object and to a
        // component, a data asset, an event with a fixed argument, an inactive child and a prefab
        // instance. Override keys are paths from the instance's root: "#SceneProbe" is the probe
        // on the root itself, "Part#SceneProbe" the one on its child.
        assets.Write("scenes/First.json", R"({"objects": [
            {"name": "Root", "components": [{"type": "SceneProbe", "fields": {
                "count": 7, "speed": 1, "label": "hello", "other": "@Root/Child", "peer": "@Root/Child#SceneProbe",
                "data": "asset:data/Probe.json",
                "onPoke": [{"target": "@Root/Child", "type": "SceneProbe", "handler": "PokeWith", "arg": 4}]}}],
             "children": [{"name": "Child", "components": [{"type": "SceneProbe"}]},
                          {"name": "Hidden", "active": false, "components": [{"type": "SceneProbe"}]}]},
            {"prefab": "prefabs/Thing.json", "name": "Thing 2", "transform": {"position": [1, 2, 3]},
             "overrides": {"#SceneProbe": {"count": 42}, "Part#SceneProbe": {"label": "overridden"}}}
        ]})");
        assets.Write("scenes/Second.json", R"({"objects": [{"name": "Other", "components": [{"type": "SceneProbe"}]}]})");
        // References in a prefab start at the prefab's own root. "@Part" therefore finds "Thing
        // 2/Part" after the scene renames the instance, and "@#SceneProbe", with no path before
        // the #, is the probe on the root.
        assets.Write("prefabs/Thing.json", R"({"name": "Thing", "components": [{"type": "SceneProbe", "fields": {"other": "@Part"}}],
            "children": [{"name": "Part", "components": [{"type": "SceneProbe", "fields": {"peer": "@#SceneProbe"}}]}]})");
        assets.Write("data/Probe.json", R"({"type": "SceneProbeData", "fields": {"numbers": [1, 2, 3], "spawn": "prefab:prefabs/Thing.json"}})");
    }
    // Runs before the fixture's world is destroyed, and also when an ASSERT has left a test early.
    // Without it a later OnDestroyed could call a lambda whose captured locals are gone.
    void TearDown() override { OnDestroyHook() = nullptr; }

    World world;
    test::TempAssets assets;
};

TEST_F(SceneLoadTest, BuildsFieldsReferencesPrefabsAndAssets) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("First", &error)) << error;
    SceneObject* root = world.Find("Root");
    ASSERT_NE(root, nullptr);
    auto* probe = root->GetComponent<SceneProbe>();
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 1.0f);
    EXPECT_EQ(probe->label, "hello");
    EXPECT_EQ(probe->other.Get(), world.Find("Root/Child"));
    EXPECT_EQ(probe->peer.Get(), world.Find("Root/Child")->GetComponent<SceneProbe>());
    ASSERT_TRUE(probe->data);
    EXPECT_EQ(probe->data->numbers, (std::vector<int>{1, 2, 3}));
    // The "prefab:" in the file only marks the kind of value; the field keeps the bare path, the
    // same form the later tests give to Prefab{...}.
    EXPECT_EQ(probe->data->spawn.path, "prefabs/Thing.json");

    // References are resolved before the first OnCreated; inactive objects are not created.
    EXPECT_EQ(Calls().front(), "OnCreated Root other=Child");
    // "Hidden" carries a probe, so only its inactive flag can keep its entry out of the log.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "OnCreated Hidden"), 0);

    // Prefab instance: renamed, placed, overridden, its references relative to its own root.
    SceneObject* thing = world.Find("Thing 2");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(thing->GetComponent<SceneProbe>()->count, 42);
    EXPECT_EQ(thing->GetComponent<SceneProbe>()->other.Get(), world.Find("Thing 2/Part"));
    auto* part = world.Find("Thing 2/Part")->GetComponent<SceneProbe>();
    EXPECT_EQ(part->label, "overridden");
    EXPECT_EQ(part->peer.Get(), thing->GetComponent<SceneProbe>());

    // The 4 comes from the binding in the file, since Raise is given no argument. The handler runs
    // within the call, so its entry is already the last one on the next line.
    probe->onPoke.Raise();
    EXPECT_EQ(Calls().back(), "PokeWith 4");

    // The registry writes references back as paths.
    EXPECT_EQ(TypeInfoOf<SceneProbe>()->FindField("peer")->get(*probe), "@Root/Child#SceneProbe");
}

TEST_F(SceneLoadTest, LoadingReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    SceneObject* kept = world.CreateObject("Kept");
    world.KeepAcrossLoads(*kept);
    // A Ref turns false once its object is destroyed, so it can be asked after the switch, when a
    // plain pointer would dangle.
    Ref<SceneObject> root(world.Find("Root"));
    SceneManager::Open("Second");
    EXPECT_TRUE(root);  // not before the end of the frame
    world.Tick(1.0 / 60);
    EXPECT_FALSE(root);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
    EXPECT_EQ(SceneManager::GetActiveSceneBuildIndex(), 1);
    EXPECT_NE(world.Find("Kept"), nullptr);
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "OnDestroyed Root"), Calls().end());

    // The reload also waits for the end of the frame, so the Ref taken on the next line still gets
    // the old "Other". Afterwards that Ref is false while Find succeeds, which shows the object
    // was made anew and not kept.
    SceneManager::ReloadActiveScene();
    Ref<SceneObject> other(world.Find("Other"));
    world.Tick(1.0 / 60);
    EXPECT_FALSE(other);
    EXPECT_NE(world.Find("Other"), nullptr);
}

TEST_F(SceneLoadTest, AsyncLoadRisesHoldsAtNinetyUntilAllowedThenCompletes) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Second"));
    auto op = SceneManager::OpenInBackground(0);
    // Has to be set before the first Tick, or the load could finish and switch scenes before the
    // hold is tested.
    op->allowSwitch = false;
    float last = -1.0f;
    bool rose = false;
    for (int i = 0; i < 20; ++i) {
        world.Tick(1.0 / 60);
        EXPECT_GE(op->GetProgress(), last);
        // The first reading only replaces the starting -1 and does not count as a rise. Progress
        // must therefore go up between two frames, so a load that jumped straight to 0.9 would
        // fail here.
        if (op->GetProgress() > last && last >= 0.0f) rose = true;
        last = op->GetProgress();
    }
    EXPECT_TRUE(rose);
    // Compared without tolerance because a caller may wait for progress >= 0.9f, and a value a
    // hair below would keep it waiting.
    EXPECT_EQ(op->GetProgress(), 0.9f);  // exactly
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
    op->allowSwitch = true;
    world.Tick(1.0 / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->GetProgress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
    EXPECT_NE(world.Find("Thing 2/Part"), nullptr);
}

TEST_F(SceneLoadTest, InstantiatesAPrefabFromADataAsset) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    // This copy of the shared pointer keeps the data asset alive whatever happens to the probe it
    // came from.
    auto data = world.Find("Root")->GetComponent<SceneProbe>()->data;
    // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
    SceneObject* made = Spawn(data->spawn, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "Thing");
    EXPECT_TRUE(made->IsActiveInScene());
    EXPECT_EQ(made->GetTransform().GetPosition().x, 5.0f);
    // "Thing 2" from the scene has a Part as well. Comparing with the spawned object's own child
    // shows that the reference was resolved inside the new copy.
    EXPECT_EQ(made->GetComponent<SceneProbe>()->other.Get(), &made->GetTransform().Find("Part")->GetSceneObject());
}

// Each kind of bad file is refused with one message naming the file, the object and the field,
// and the scene that was loaded stays.
TEST_F(SceneLoadTest, BadFilesAreRefusedWithFileObjectAndField) {
    // Each mention must be found somewhere in the message; their order is not checked.
    struct Case {
        const char* json;
        std::vector<std::string> mentions;
    };
    // The numeric cases sit just where a careless conversion would give a wrong value. 1e308 fits
    // a double but not a float, and so does -1e39, as a float ends near 3.4e38. 1e10 is a whole
    // number but larger than an int holds, and 4294967297 is 2^32 + 1, which cut to 32 bits would
    // become 1.
    const Case cases[] = {
        {R"({"objects": [ {"name": "A",  ]})", {"scenes/Bad.json", "bad JSON"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})", {"scenes/Bad.json", "A", "NoSuchType", "unknown component type"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"nope": 1}}]}]})", {"A", "SceneProbe.nope", "unknown field"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"count": "many"}}]}]})", {"A", "SceneProbe.count", "whole number"}},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "SceneProbe", "fields": {"other": "@Nowhere/X"}}]}]}]})", {"A/B", "SceneProbe.other", "@Nowhere/X", "leads to no object"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"onPoke": [{"target": "@A", "type": "SceneProbe", "handler": "Missing"}]}}]}]})", {"A", "SceneProbe.onPoke", "no handler 'Missing'"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"onPoke": [{"target": "@A", "type": "SceneProbe", "handler": "PokeWith", "arg": "x"}]}}]}]})", {"SceneProbe.onPoke", "takes an integer"}},
        {R"({"objects": [{"prefab": "prefabs/Missing.json"}]})", {"prefabs/Missing.json", "no such file"}},
        {R"({"objects": [{"name": "A", "colour": 1}]})", {"A", "unknown key \"colour\""}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"data": "asset:data/Nope.json"}}]}]})", {"SceneProbe.data", "data/Nope.json"}},
        // Values of the wrong JSON kind where the loader reads them itself.
        {R"({"objects": [{"name": 5}]})", {"scenes/Bad.json", "\"name\""}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"onPoke": [{"target": "@A", "type": "SceneProbe", "handler": "Poke", "dynamic": 1}]}}]}]})", {"A", "SceneProbe.onPoke", "\"dynamic\""}},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "SceneProbe", "fields": {"loose": "x"}}]}]}]})", {"scenes/Bad.json", "A/B", "SceneProbe.loose", "wrong kind"}},
        // "Other" belongs to the scene this load replaces.
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"other": "@Other"}}]}]})", {"A", "SceneProbe.other", "@Other", "leads to no object"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"onPoke": [{"target": "@A/B", "type": "SceneProbe", "handler": "Poke"}]}}], "children": [{"name": "B"}]}]})", {"A", "SceneProbe.onPoke", "@A/B", "has no SceneProbe"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Canvas", "fields": {"scaling": 99}}]}]})", {"A", "Canvas.scaling", "99"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Image", "fields": {"type": 42}}]}]})", {"A", "Image.type", "42"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Image", "fields": {"fillShape": -1}}]}]})", {"A", "Image.fillShape", "-1"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"data": "asset:data/Anchored.json"}}]}]})",
         {"data/Anchored.json: SceneProbeData.anchor", "cannot refer to their objects"}},
        // Hostile values: refused with their place, never wrapped, cut short or turned into infinity.
        {R"({"objects": [{"name": "A\u0000B", "colour": 1}]})", {"A\\x00B", "unknown key \"colour\""}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"speed": 1e308}}]}]})", {"A", "SceneProbe.speed", "beyond the range"}},
        {R"({"objects": [{"name": "A", "transform": {"position": [0, -1e39, 0]}}]})", {"A", "transform", "beyond the range"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"count": 1e10}}]}]})", {"A", "SceneProbe.count", "out of range"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"onPoke": [{"target": "@A", "type": "SceneProbe", "handler": "PokeWith", "arg": 4294967297}]}}]}]})", {"SceneProbe.onPoke", "takes an integer from -2147483648 to 2147483647"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"onPoke": [{"target": "@A", "type": "SceneProbe", "handler": "PokeWith", "arg": [[1]]}]}}]}]})", {"SceneProbe.onPoke", "\"arg\" is a number"}},
        {R"({"objects": [{"prefab": "prefabs/Huge.json"}]})", {"prefabs/Huge.json", "line 2, column", "number overflow"}},
        // Names of the game's own fonts and sprites, never paths out of the assets.
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "fields": {"font": "../../../etc/passwd"}}]}]})", {"scenes/Bad.json", "A", "Text.font", "plain name"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Image", "fields": {"sprite": "/tmp/ring"}}]}]})", {"scenes/Bad.json", "A", "Image.sprite", "plain name"}},
    };
    // A number beyond double range is the prefab file's fault, said with its line and column.
    assets.Write("prefabs/Huge.json", "{\"name\": \"Huge\",\n \"components\": [{\"type\": \"SceneProbe\", \"fields\": {\"speed\": 1e99999}}]}");
    // "@Other" does exist while this file is read, because "Second" is loaded, so the refusal
    // comes from the field being in a data asset and not from a missing object.
    assets.Write("data/Anchored.json", R"({"type": "SceneProbeData", "fields": {"anchor": "@Other"}})");
    // Gives every case a loaded scene that has to survive the refusal, and gives the "@Other" case
    // an object that exists but belongs to the outgoing scene.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Second"));
    for (const Case& c : cases) {
        assets.Write("scenes/Bad.json", c.json);
        std::string error;
        // Cleared once for both loads of the case, so the check for an empty log further down
        // covers the immediate and the background one.
        Calls().clear();
        EXPECT_FALSE(SceneManager::LoadSceneNow("Bad", &error)) << c.json;
        for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << "'" << m << "' missing in: " << error;
        // The asynchronous load refuses it the same way.
        const auto op = SceneManager::OpenInBackground("Bad");
        // The limit of 10 frames makes a load that never ends fail the test instead of hanging it.
        // A refused load counts as done as well, and its reason is in GetError.
        for (int i = 0; i < 10 && !op->IsDone(); ++i) world.Tick(1.0 / 60);
        EXPECT_TRUE(op->IsDone()) << c.json;
        for (const auto& m : c.mentions) EXPECT_NE(op->GetError().find(m), std::string::npos) << "'" << m << "' missing in: " << op->GetError();
        EXPECT_TRUE(Calls().empty()) << "a refused file ran life-cycle calls: " << c.json;
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
        EXPECT_NE(world.Find("Other"), nullptr);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer makes stack frames larger, so its builds nest less deeply; 2,000 is still
// twenty times the limit of 100. GCC announces it with this macro and Clang through __has_feature,
// which needs an #if of its own because a preprocessor without it could not parse the call.
constexpr int kDeep = 2'000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kDeep = 2'000;
#else
constexpr int kDeep = 20'000;
#endif
#else
constexpr int kDeep = 20'000;
#endif

std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// Nesting far past anything real, in the object tree or inside one value, is refused with a
// short message instead of running the stack out.
TEST_F(SceneLoadTest, DeepNestingIsRefusedWithAShortMessage) {
    struct Case {
        std::string json;
        std::vector<std::string> mentions;
    };
    // The first case nests objects, the other two nest 100,000 arrays inside a single value, one
    // in a field and one in an event's argument. All brackets are balanced, so the text is valid
    // JSON and depth is the only thing unusual about it.
    const Case cases[] = {
        {R"({"objects": [)" + Repeat(R"({"name": "n", "children": [)", kDeep) + R"({"name": "leaf"})" + Repeat("]}", kDeep) + "]}",
         {"scenes/Bad.json", "n/n/n/n", "nest more than 100 deep"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"label": )" + std::string(100'000, '[') +
             std::string(100'000, ']') + "}}]}]}",
         {"scenes/Bad.json", "A", "SceneProbe.label", "expected a text, got [[[["}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"onPoke": [{"target": "@A", "type": "SceneProbe", "handler": "Poke", "arg": )" +
             std::string(100'000, '[') + std::string(100'000, ']') + "}]}}]}]}",
         {"SceneProbe.onPoke", "\"arg\" is a number"}},
    };
    ASSERT_TRUE(SceneManager::LoadSceneNow("Second"));
    for (const Case& c : cases) {
        assets.Write("scenes/Bad.json", c.json);
        std::string error;
        EXPECT_FALSE(SceneManager::LoadSceneNow("Bad", &error));
        // The nested value alone is 200,000 characters long, and the full path of the object tree
        // would be about as unwieldy, so this fails if the message repeats either of them whole.
        EXPECT_LT(error.size(), 2000u);
        for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << "'" << m << "' missing in: " << error.substr(0, 300);
        const auto op = SceneManager::OpenInBackground("Bad");
        for (int i = 0; i < 10 && !op->IsDone(); ++i) world.Tick(1.0 / 60);
        EXPECT_TRUE(op->IsDone());
        // The same text from both ways of loading, not just the same mentions.
        EXPECT_EQ(op->GetError(), error);
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
    }
}

// What a load would make is counted before anything is built, prefab contents included: a fan-out
// of small prefab files (four of the next in each, 4^14 objects) and a scene of 300,000 objects are
// refused at once, naming the file, and so is spawning the fan-out; nothing of them is built.
TEST_F(SceneLoadTest, ALoadPastTheObjectLimitIsRefusedBeforeBuilding) {
    // Writes Fan0 to Fan14, each holding four of the next. The levels add up to 1 + 4 + 16 + ... +
    // 4^14 = (4^15 - 1) / 3 = 357,913,941 objects, the count expected in the message.
    for (int i = 0; i < 15; ++i) {
        const std::string next = "prefabs/Fan" + std::to_string(i + 1) + ".json";
        std::string children;
        // The test on i leaves Fan14 without children, which ends the chain; the name Fan15 is put
        // together but never written into a file.
        for (int k = 0; i < 14 && k < 4; ++k) children += std::string(k ? ", " : "") + R"({"prefab": ")" + next + R"("})";
        assets.Write("prefabs/Fan" + std::to_string(i) + ".json",
                     R"({"name": "Fan", "components": [{"type": "SceneProbe"}], "children": [)" + children + "]}");
    }
    std::string thousand;
    // 999 leaves and the block that holds them make 1,000 objects, and 300 such blocks make the
    // 300,000 of the "wide" case, just past the limit of 250,000.
    for (int i = 0; i < 999; ++i) thousand += std::string(i ? ", " : "") + R"({"name": "Leaf"})";
    assets.Write("prefabs/Thousand.json", R"({"name": "Block", "children": [)" + thousand + "]}");
    std::string wide;
    for (int i = 0; i < 300; ++i) wide += std::string(i ? ", " : "") + R"({"prefab": "prefabs/Thousand.json"})";
    const struct {
        const char* name;
        std::string json;
        const char* count;
    } cases[] = {
        {"fan-out", R"({"objects": [{"prefab": "prefabs/Fan0.json"}]})", "would make 357913941 objects"},
        {"wide", R"({"objects": [)" + wide + "]}", "would make 300000 objects"},
    };
    ASSERT_TRUE(SceneManager::LoadSceneNow("Second"));
    Calls().clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        assets.Write("scenes/Big.json", c.json);
        std::string error;
        EXPECT_FALSE(SceneManager::LoadSceneNow("Big", &error));
        // rfind from position 0 matches only at the start, so the message has to open with the
        // scene's file even though the objects come from the prefabs.
        EXPECT_EQ(error.rfind("scenes/Big.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.count), std::string::npos) << error;
        EXPECT_NE(error.find("more than the 250000 one file may make"), std::string::npos) << error;
        const auto op = SceneManager::OpenInBackground("Big");
        for (int i = 0; i < 10 && !op->IsDone(); ++i) world.Tick(1.0 / 60);
        EXPECT_EQ(op->GetError(), error);
        EXPECT_TRUE(Calls().empty());
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
    }
    // Drops what the loads above have logged, so the single line counted below can only come from
    // Spawn.
    Log::TakeLines();
    // Spawn is given nowhere to put an error: it returns null and logs the reason, this time under
    // the prefab's file, as no scene is involved.
    EXPECT_EQ(Spawn(Prefab{"prefabs/Fan0.json"}), nullptr);
    const auto lines = Log::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("prefabs/Fan0.json: would make 357913941 objects"), std::string::npos) << lines[0];
    // The last files of the chain are well within the limit and build as they always did.
    SceneObject* small = Spawn(Prefab{"prefabs/Fan11.json"});
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetTransform().GetChildCount(), 4u);
}

// Unloading a scene of many siblings, where last calls make and move objects: every object gets its
// last calls once, what those make lands in the new scene, and a root kept across loads stays.
TEST_F(SceneLoadTest, UnloadingManySiblingsTearsEachDownOnce) {
    std::string siblings;
    for (int i = 0; i < 2000; ++i) siblings += std::string(i ? ", " : "") + R"({"name": "S", "components": [{"type": "SceneProbe"}]})";
    assets.Write("scenes/Wide.json", R"({"objects": [{"name": "Row", "children": [)" + siblings + R"(]},
        {"name": "Keep", "components": [{"type": "SceneProbe"}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Wide"));
    // Runs one frame first, so the siblings have been live before they are torn down.
    world.Tick(1.0 / 60);
    world.KeepAcrossLoads(*world.Find("Keep"));
    int made = 0;
    OnDestroyHook() = [&] {
        // `made` counts every OnDestroyed, but only the first three create an object. It ends at
        // 2000, one for each sibling, while new objects appear early, with most of the row still
        // to be torn down.
        if (made++ < 3) world.CreateObject("MadeInTeardown")->AddComponent<SceneProbe>();
    };
    Calls().clear();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Second"));
    OnDestroyHook() = nullptr;
    const auto destroyed = std::count_if(Calls().begin(), Calls().end(),
                                         [](const std::string& c) { return c.find("OnDestroyed") != std::string::npos; });
    // "Row" has no probe and "Keep" stays, so neither adds to the count. The three objects made on
    // the way would bring it to 2003 if they were torn down with the old scene.
    EXPECT_EQ(destroyed, 2000) << "each sibling once (what the teardown makes is never woken)";
    EXPECT_EQ(made, 2000);
    EXPECT_EQ(world.Find("Row"), nullptr);
    EXPECT_NE(world.Find("MadeInTeardown"), nullptr) << "what a last call makes lands in the new scene";
    EXPECT_NE(world.Find("Keep"), nullptr);
}

// A build list with one bad entry is refused whole, and says which entry and why.
TEST_F(SceneLoadTest, ABadBuildListIsRefusedWhole) {
    // Entries are counted from 0: in the first list the 3 comes after "Boot" and "Menus" and is
    // reported as entry 2.
    const std::pair<const char*, const char*> cases[] = {
        {R"(["Boot", "Menus", 3, "StoryOne_Levels"])", "entry 2 must be a scene name, got 3"},
        {R"(["Boot", "Menus")", "bad JSON at line 1"},
        {R"({"Boot": 0})", "expected an array of scene names"},
        {R"(["Boot", ""])", "entry 1 must be a scene name"},
    };
    for (const auto& [text, reason] : cases) {
        assets.Write("scenes/BuildList.json", text);
        // Attaching again is what makes the manager read the file just written.
        SceneManager::Attach(world);
        // Not even the valid names of a bad list are used, nor is the list set by SetUp or the
        // case before kept.
        EXPECT_TRUE(SceneManager::GetBuildList().empty()) << text;
        EXPECT_NE(SceneManager::GetBuildListError().find(reason), std::string::npos) << SceneManager::GetBuildListError();
        EXPECT_NE(SceneManager::GetBuildListError().find("scenes/BuildList.json"), std::string::npos);
    }
    assets.Write("scenes/BuildList.json", R"(["First", "Second"])");
    // A good file after the bad ones has to bring the list back and clear the old error.
    SceneManager::Attach(world);
    EXPECT_EQ(SceneManager::GetBuildList(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(SceneManager::GetBuildListError().empty());
}

// A binding's target may carry a type derived from the one it names; a reference the file
// cannot resolve may still name an object kept across loads.
TEST_F(SceneLoadTest, BindingsTakeDerivedTypesAndReferencesReachKeptObjects) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Second"));
    // Nothing in Third.json is called "Kept", so "@Kept" can be found only among the objects that
    // survive the load. The "@Other" case among the bad files is the counterpart: that object is
    // not kept, and the same kind of reference is refused.
    world.KeepAcrossLoads(*world.CreateObject("Kept"));
    assets.Write("scenes/Third.json", R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {
        "other": "@Kept",
        "onPoke": [{"target": "@A/B", "type": "SceneProbe", "handler": "Poke"}]}}],
        "children": [{"name": "B", "components": [{"type": "SceneProbeVariant"}]}]}]})");
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Third", &error)) << error;
    auto* probe = world.Find("A")->GetComponent<SceneProbe>();
    EXPECT_EQ(probe->other.Get(), world.Find("Kept"));
    // The load has just logged its OnCreated calls; without this the comparison with a single
    // entry would fail.
    Calls().clear();
    probe->onPoke.Raise();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Poke B"});
}

// An object made by a last call of the scene a load replaces lands in the scene loaded.
TEST_F(SceneLoadTest, WhatTheReplacedSceneMakesAsItGoesLandsInTheNewOne) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Second"));
    bool made = false;
    OnDestroyHook() = [&] {
        // exchange returns the old value, so the first OnDestroyed passes and makes the object,
        // and any later one returns here.
        if (std::exchange(made, true)) return;
        World::Current().CreateObject("Straggler")->AddComponent<SceneProbe>();
    };
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    OnDestroyHook() = nullptr;
    SceneObject* straggler = world.Find("Straggler");
    ASSERT_NE(straggler, nullptr);
    // Finding the object by name is not enough: it must also belong to the new scene, or the next
    // load would not treat it as part of that scene.
    EXPECT_EQ(straggler->GetScene(), world.CurrentScene());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
    world.Tick(1.0 / 60);
    EXPECT_TRUE(straggler->IsActiveInScene());
}

// An override gives a field a new value, references and all: more list entries than the prefab
// had, or none where the prefab named one. Nothing of the prefab's value is written afterwards.
TEST_F(SceneLoadTest, AnOverrideReplacesTheReferencesThePrefabGaveTheField) {
    // A lone "@" is the prefab's root itself, which the spawned copy at the end confirms.
    assets.Write("prefabs/Patches.json", R"({"name": "Patches", "components": [{"type": "SceneProbe",
        "fields": {"others": ["@"], "other": "@Part", "peer": "@Part#SceneProbe"}}],
        "children": [{"name": "Part", "components": [{"type": "SceneProbe"}]}]})");
    // References in an override are looked up in the scene, not in the prefab, so "@A" is the
    // object at the top of this file. If the prefab's own references were written after the
    // override, others[0] would be "Patches" again and `other` would be its Part instead of null.
    assets.Write("scenes/Patched.json", R"({"objects": [
        {"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E", "components": [{"type": "SceneProbe"}]},
        {"prefab": "prefabs/Patches.json",
         "overrides": {"#SceneProbe": {"others": ["@A", "@B", "@C", "@D", "@E"], "other": null, "peer": "@E"}}}
    ]})");
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Patched", &error)) << error;
    const auto* probe = world.Find("Patches")->GetComponent<SceneProbe>();
    ASSERT_EQ(probe->others.size(), 5u);
    // Builds the names "A" to "E" from the index, so the order of the list is checked along with
    // its content.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(probe->others[i].Get(), world.Find(std::string(1, char('A' + i)))) << i;
    EXPECT_EQ(probe->other.Get(), nullptr);
    EXPECT_EQ(probe->peer.Get(), world.Find("E")->GetComponent<SceneProbe>());

    // Without an override the prefab's own references stand.
    SceneObject* spawned = Spawn(Prefab{"prefabs/Patches.json"});
    ASSERT_NE(spawned, nullptr);
    const auto* own = spawned->GetComponent<SceneProbe>();
    ASSERT_EQ(own->others.size(), 1u);
    EXPECT_EQ(own->others[0].Get(), spawned);
    EXPECT_EQ(own->other.Get(), &spawned->GetTransform().Find("Part")->GetSceneObject());
}

// Where a type or a name repeats, a reference still means one thing: without an index the first,
// and what the registry prints for any target leads back to that same target.
TEST_F(SceneLoadTest, RepeatedTypesAndNamesResolveByOneRuleAndPrintBackToTheSameTarget) {
    // An index counts from 0 and can follow either part of a reference: "@Twin[1]" is the second
    // object of that name, "#SceneProbe[1]" the second probe on one object. The labels "first",
    // "second" and "third" tell the targets apart, since both objects have the same name.
    assets.Write("scenes/Twins.json", R"({"objects": [
        {"name": "Twin", "components": [{"type": "SceneProbe", "fields": {"label": "first"}},
                                        {"type": "SceneProbe", "fields": {"label": "second"}}]},
        {"name": "Twin", "components": [{"type": "SceneProbe", "fields": {"label": "third"}}]},
        {"name": "Holder", "components": [{"type": "SceneProbe", "fields": {
            "peer": "@Twin", "others": ["@Twin", "@Twin[1]"],
            "onPoke": [{"target": "@Twin", "type": "SceneProbe", "handler": "Poke"}]}},
            {"type": "SceneProbe", "fields": {"peer": "@Twin#SceneProbe[1]"}},
            {"type": "SceneProbe", "fields": {"peer": "@Twin[1]#SceneProbe"}}]}
    ]})");
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Twins", &error)) << error;
    const auto holders = world.Find("Holder")->GetComponents<SceneProbe>();
    ASSERT_EQ(holders.size(), 3u);
    EXPECT_EQ(holders[0]->peer->label, "first");
    EXPECT_EQ(holders[1]->peer->label, "second");
    EXPECT_EQ(holders[2]->peer->label, "third");
    ASSERT_EQ(holders[0]->others.size(), 2u);
    EXPECT_NE(holders[0]->others[0].Get(), holders[0]->others[1].Get());
    EXPECT_EQ(holders[0]->others[1]->GetComponent<SceneProbe>()->label, "third");

    const FieldInfo* peer = TypeInfoOf<SceneProbe>()->FindField("peer");
    const FieldInfo* others = TypeInfoOf<SceneProbe>()->FindField("others");
    // The first match is printed without an index, so [0] never appears in these texts. The other
    // two need theirs: without it, each would read as the probe labelled "first".
    EXPECT_EQ(peer->get(*holders[0]), "@Twin#SceneProbe");
    EXPECT_EQ(peer->get(*holders[1]), "@Twin#SceneProbe[1]");
    EXPECT_EQ(peer->get(*holders[2]), "@Twin[1]#SceneProbe");
    EXPECT_EQ(others->get(*holders[0]), Json::array({"@Twin", "@Twin[1]"}));
    // Written back through the field, each printed reference gives the same target again.
    LiveFieldContext live;
    for (SceneProbe* h : holders) {
        // Copied before the call because set overwrites h->peer, the value it is compared with.
        const Ref<SceneProbe> before = h->peer;
        peer->set(*h, peer->get(*h), live);
        EXPECT_EQ(h->peer.Get(), before.Get()) << peer->get(*h);
    }

    Calls().clear();
    holders[0]->onPoke.Raise();
    // The twin found first has two probes and there is a second twin, yet the binding must reach
    // one probe only, so exactly one entry is expected.
    EXPECT_EQ(Calls(), std::vector<std::string>{"Poke Twin"});
}

// Files set designer fields only; run-time state is refused by file, object and field, in a
// scene, in a prefab's override and in a data asset alike.
TEST_F(SceneLoadTest, AFileThatSetsRunTimeStateIsRefused) {
    assets.Write("data/Ticking.json", R"({"type": "SceneProbeData", "fields": {"numbers": [1], "count": 2}})");
    // These mentions run from the file through the object to the field, so the order within the
    // message is checked too. For the prefab, the object named is the instance "Thing", although
    // the override is meant for its Part.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "SceneProbe", "fields": {"ticks": 3}}]}]}]})",
         {"scenes/Bad.json: A/B: SceneProbe.ticks: run-time state, not set by files"}},
        {R"({"objects": [{"prefab": "prefabs/Thing.json", "overrides": {"Part#SceneProbe": {"ticks": 3}}}]})",
         {"scenes/Bad.json: Thing: SceneProbe.ticks: run-time state"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"data": "asset:data/Ticking.json"}}]}]})",
         {"data/Ticking.json: SceneProbeData.count: run-time state"}},
    };
    for (const auto& [json, mentions] : cases) {
        assets.Write("scenes/Bad.json", json);
        std::string error;
        EXPECT_FALSE(SceneManager::LoadSceneNow("Bad", &error)) << json;
        for (const auto& m : mentions) EXPECT_NE(error.find(m), std::string::npos) << "'" << m << "' missing in: " << error;
    }
}

// An enumeration is given by name or by number; anything else is refused with what it takes.
TEST_F(SceneLoadTest, EnumerationsReadByNameOrNumber) {
    // Neither value is the default Horizontal, so a field that was skipped would be noticed.
    assets.Write("scenes/Shapes.json", R"({"objects": [
        {"name": "ByName", "components": [{"type": "SceneProbe", "fields": {"shape": "FullCircle"}}]},
        {"name": "ByNumber", "components": [{"type": "SceneProbe", "fields": {"shape": 1}}]}]})");
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Shapes", &error)) << error;
    EXPECT_EQ(world.Find("ByName")->GetComponent<SceneProbe>()->shape, FillShape::FullCircle);
    EXPECT_EQ(world.Find("ByNumber")->GetComponent<SceneProbe>()->shape, FillShape::Vertical);
    // Written back by name even though the file gave the number 1.
    EXPECT_EQ(TypeInfoOf<SceneProbe>()->FindField("shape")->get(*world.Find("ByNumber")->GetComponent<SceneProbe>()), "Vertical");

    // Each entry is raw JSON pasted in as the value, so the quotes belong to "Radial". 3 and -1
    // lie just outside 0 to 2, while 1.5 and true must not be rounded or converted to a number.
    // The message has to end with the value as it was written.
    for (const char* bad : {R"("Radial")", "3", "-1", "1.5", "true"}) {
        assets.Write("scenes/Bad.json", std::string(R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"shape": )") +
                                            bad + "}}]}]}");
        EXPECT_FALSE(SceneManager::LoadSceneNow("Bad", &error)) << bad;
        EXPECT_NE(error.find("SceneProbe.shape: expected one of Horizontal, Vertical, FullCircle or a whole number from 0 to 2, got " +
                             std::string(bad)),
                  std::string::npos)
            << error;
    }
}

}  // namespace
}  // namespace cw
