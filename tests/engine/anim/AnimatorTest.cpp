/*
 * Drives an Animator through hand-stepped world frames and checks its states, triggers and timed
 * events. The fixture puts the animator and an event-recording probe on one object, with three
 * linked states. Tests set a trigger or start a state, tick a known number of frames, then compare
 * the current state with the calls the probe noted. The last test works on the designer data of
 * the states instead and needs no frames.
 */
#include "engine/anim/Animator.h"

#include "engine/core/World.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cw {

// Records the animation events that reach it, with the frame they arrive in.
class AnimatorEventProbe : public Component {
public:
    // Events find their target by these registered names; a name missing here, such as Explode in
    // a later test, only gives a warning.
    static void Register(TypeBuilder<AnimatorEventProbe>& t) {
        t.Handler("Release", &AnimatorEventProbe::Release);
        t.Handler("Finish", &AnimatorEventProbe::Finish);
    }
    // Name and frame share one string, so a single list comparison checks order, timing and number
    // of calls.
    void Release() { calls.push_back("Release@" + std::to_string(Time::FrameCount())); }
    void Finish() { calls.push_back("Finish@" + std::to_string(Time::FrameCount())); }
    std::vector<std::string> calls;
};
CW_REGISTER_TYPE(AnimatorEventProbe)

namespace {

// Resolves nothing. That is enough here because the states' JSON holds only names, numbers and
// flags.
class NullContext : public LoadContext {
public:
    ReferenceTarget ReadReference(const Reference&, const TypeInfo*) override { return {}; }
    std::shared_ptr<Object> LoadAsset(const std::string&, const TypeInfo*) override { return nullptr; }
};

// Frames of 0.125 s, a step that adds up exactly.
constexpr double kStep = 0.125;

// googletest builds a new fixture for each test, so a test may rewrite the states without
// affecting the next.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::TakeLines();
        thug = world.CreateObject("Thug");
        probe = thug->AddComponent<AnimatorEventProbe>();
        animator = thug->AddComponent<Animator>();
        // Throw lists Finish (0.5) before Release (0.3), so firing in list order would fail the
        // time-order test. Its 0.5 s last exactly four frames.
        animator->states = {
            {.name = "Idle", .length = 1.0f, .loop = true, .transitions = {{"Action", "Walk"}, {"Throw", "Throw"}}},
            {.name = "Walk", .length = 1.0f, .loop = true, .transitions = {{"Throw", "Throw"}}},
            {.name = "Throw", .length = 0.5f, .events = {{0.5f, "Finish"}, {0.3f, "Release"}}, .next = "Idle"},
        };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kStep);
    }

    World world;
    SceneObject* thug = nullptr;
    AnimatorEventProbe* probe = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerOfTheCurrentStateMovesAtOnceOthersWaitForAStateThatUsesThem) {
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->Trigger("Action");
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
    EXPECT_FALSE(animator->IsTriggerSet("Action"));

    animator->Trigger("Action");  // Walk has no use for it: it stays set
    EXPECT_TRUE(animator->IsTriggerSet("Action"));
    animator->Trigger("Throw");
    EXPECT_EQ(animator->GetCurrentStateName(), "Throw");
    Frames(4);  // Throw ends, Idle takes the waiting trigger at once
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
    EXPECT_FALSE(animator->IsTriggerSet("Action"));

    animator->Trigger("Unused");
    animator->ClearTrigger("Unused");
    EXPECT_FALSE(animator->IsTriggerSet("Unused"));
    // The history keeps each call in order, whether the trigger was used at once, left waiting or
    // cleared.
    EXPECT_EQ(animator->GetTriggerHistory(), (std::vector<std::string>{"Action", "Action", "Throw", "Unused"}));
}

TEST_F(AnimatorTest, AnAnimatorWithoutStatesStillRecordsItsTriggersAndUsesThemOnceItHasSome) {
    auto* bare = world.CreateObject("Civilian")->AddComponent<Animator>();
    bare->Trigger("Action");
    Frames(1);
    EXPECT_EQ(bare->GetCurrentStateName(), "");
    EXPECT_TRUE(bare->IsTriggerSet("Action"));
    EXPECT_EQ(bare->GetTriggerHistory(), std::vector<std::string>{"Action"});
    // With states to run, the next frame enters Idle, which uses the waiting Action and moves on
    // to Walk.
    bare->states = animator->states;
    Frames(1);
    EXPECT_EQ(bare->GetCurrentStateName(), "Walk");
}

TEST_F(AnimatorTest, TimedEventsCallHandlersByNameOnTheObjectInTimeOrderOnceEach) {
    animator->Play("Throw");
    // Four frames finish Throw; the two extra ones in Idle would reveal an event fired twice.
    Frames(6);
    // Frame 2 covers 0.25..0.375 (Release at 0.3); frame 3 reaches the end (Finish at 0.5).
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Release@2", "Finish@3"}));
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ALoopingStateFiresItsEventsOnEveryPass) {
    animator->states[0].events = {{0.0f, "Release"}, {1.0f, "Finish"}};
    Frames(16);  // two seconds: two whole passes of Idle
    EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "Release@0"), 1);
    // rfind at position 0 tests the prefix, ignoring the frame number. Release falls at 0 s and 1
    // s; the pass that would begin at 2 s has not fired it yet.
    EXPECT_EQ(std::count_if(probe->calls.begin(), probe->calls.end(), [](auto& c) { return c.rfind("Release", 0) == 0; }), 2);
    EXPECT_EQ(std::count_if(probe->calls.begin(), probe->calls.end(), [](auto& c) { return c.rfind("Finish", 0) == 0; }), 2);
    // Normalized time counts whole passes instead of wrapping to 0.
    EXPECT_FLOAT_EQ(animator->GetNormalizedTime(), 2.0f);
}

TEST_F(AnimatorTest, AnEventWithoutAHandlerWarnsOnceNamingObjectStateAndHandler) {
    animator->states[2].events = {{0.1f, "Explode"}};
    animator->states[2].loop = true;
    animator->Play("Throw");
    // Twelve frames are 1.5 s, so the event at 0.1 s comes due three times but may warn only once.
    Frames(12);  // three passes
    const auto lines = Log::TakeLines();
    const auto warnings = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("'Thug'") != std::string::npos && l.find("'Throw'") != std::string::npos &&
               l.find("'Explode'") != std::string::npos;
    });
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimatorTest, SpeedScalesStateTimeOnTheGameClock) {
    struct Row {
        float speed;
        float timeScale;
        int framesToFinish;  // frames of Throw until Finish is called
    };
    // Frames needed are 0.5 / (0.125 x speed x timeScale): at speed 2 that is 2, and at half speed
    // or half time scale 8.
    for (const Row row : {Row{1.0f, 1.0f, 4}, Row{2.0f, 1.0f, 2}, Row{0.5f, 1.0f, 8}, Row{1.0f, 0.5f, 8}}) {
        SCOPED_TRACE(row.speed);
        probe->calls.clear();
        animator->speed = row.speed;
        Time::SetTimeScale(row.timeScale);
        animator->Play("Throw");
        // Between ticks this is the number the next frame will carry, so n frames end in frame
        // start + n - 1: 0 + 4 - 1 = 3 in the first row.
        const auto start = Time::FrameCount();
        // Stopping one frame short proves the state does not end early.
        Frames(row.framesToFinish - 1);
        EXPECT_EQ(animator->GetCurrentStateName(), "Throw");
        Frames(1);
        // Calling back() on an empty list is undefined, so the test must stop here if no event
        // came.
        ASSERT_FALSE(probe->calls.empty());
        EXPECT_EQ(probe->calls.back(), "Finish@" + std::to_string(start + row.framesToFinish - 1));
        EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    }
}

TEST_F(AnimatorTest, StatesAreReadFromDesignerDataAndMisspeltKeysAreRefused) {
    const FieldInfo* field = animator->GetType().FindField("states");
    ASSERT_NE(field, nullptr);
    NullContext ctx;
    field->set(*animator, Json::parse(R"([
        {"name": "Aim", "length": 0.25, "events": [{"time": 0.1, "handler": "Release"}],
         "transitions": [{"trigger": "Shoot", "to": "Aim"}]}
    ])"), ctx);
    ASSERT_EQ(animator->states.size(), 1u);
    EXPECT_EQ(animator->states[0].name, "Aim");
    // The JSON leaves loop out, so it takes the default.
    EXPECT_FALSE(animator->states[0].loop);
    EXPECT_EQ(animator->states[0].events[0].handler, "Release");
    EXPECT_EQ(animator->states[0].transitions[0].to, "Aim");
    // 0.25 is exact in binary, so equality holds even through a float; 0.1 would not be.
    EXPECT_EQ(field->get(*animator)[0]["length"], 0.25);

    try {
        field->set(*animator, Json::parse(R"([{"name": "Aim", "lenght": 1}])"), ctx);
        FAIL() << "a misspelt key was accepted";
    } catch (const FieldError& e) {
        // The error must quote the bad key, so that whoever edits the data can find it.
        EXPECT_NE(std::string(e.what()).find("lenght"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace cw
