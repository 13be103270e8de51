// The order of a frame and the life-cycle calls a component gets: creation on first activation,
// OnFirstFrame before the first OnFrame, OnEnabled/OnDisabled on every change of "active and enabled".
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace cw::coretest {
namespace {

using Calls = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        // The log outlives a test, so entries left by the previous one would break the exact
        // comparisons.
        CoreProbe::Calls().clear();
        Log::TakeLines();
    }
    // The calls that `action` raises.
    Calls During(const std::function<void()>& action) {
        // Clearing first limits the result to what the action raised, and it also drops older
        // entries for a later CallsOf.
        CoreProbe::Calls().clear();
        action();
        return CoreProbe::Calls();
    }
    World world;
};

Coroutine RecordAfterNextFrame(CoreProbe& probe) {
    co_await NextFrame{};
    probe.Record("Coroutine");
}

TEST_F(Lifecycle, OneFrameRunsItsPhasesInTheWrittenOrder) {
    world.AddFrameHook(FramePhase::Begin, [] { CoreProbe::Calls().push_back("World.Begin"); });
    world.AddFrameHook(FramePhase::End, [] { CoreProbe::Calls().push_back("World.End"); });
    SceneObject* o = world.CreateObject("P");
    auto* p = o->AddComponent<CoreProbe>();
    p->onStart = [](CoreProbe& self) {
        self.StartRoutine(RecordAfterNextFrame(self));
        self.CallLater("Delayed", 0.01f);
    };
    const Ref<SceneObject> ref(o);

    world.Tick(0.02);  // one fixed step is due, but nothing has started yet
    // Destruction waits for the end of the next frame: P still gets its physics step, OnFrame,
    // coroutine and delayed call, and OnDisabled and OnDestroyed come only after World.End.
    world.Destroy(o);
    world.RunAtEndOfFrame([] { CoreProbe::Calls().push_back("World.EndOfFrameTask"); });
    world.Tick(0.02);

    // The log was not cleared after AddComponent, so it starts with P's creation. The coroutine
    // and the 0.01 s call are both set up in the first frame's OnFirstFrame and come due in the
    // second, after OnFrame and before OnFrameEnd.
    const Calls expected{
        "P.OnCreated", "P.OnEnabled",
        "World.Begin", "P.OnFirstFrame", "P.OnFrame", "P.OnFrameEnd", "World.End",
        "World.Begin", "P.OnPhysicsStep", "P.OnFrame", "P.Coroutine", "P.Delayed", "P.OnFrameEnd", "World.End",
        "P.OnDisabled", "P.OnDestroyed", "World.EndOfFrameTask"};
    EXPECT_EQ(CoreProbe::Calls(), expected);
    EXPECT_FALSE(ref);
}

// Three probes are held back in different ways: one on a hidden object, one on a shown child of a
// hidden parent, one on an object not yet attached to the world.
TEST_F(Lifecycle, OnCreatedWaitsForTheFirstActivationAndRunsOnce) {
    SceneObject* hidden = world.CreateObject("Hidden");
    hidden->SetShown(false);
    SceneObject* child = world.CreateObject("Child", hidden);
    auto* own = hidden->AddComponent<CoreProbe>();
    auto* nested = child->AddComponent<CoreProbe>();
    std::shared_ptr<SceneObject> detached = world.CreateDetached("Detached");
    auto* loose = detached->AddComponent<CoreProbe>();

    EXPECT_EQ(During([&] { world.Tick(0.02); }), Calls{});
    EXPECT_FALSE(own->HasAwoken());
    EXPECT_FALSE(nested->HasAwoken());
    EXPECT_FALSE(loose->HasAwoken());

    // Parents before children, OnCreated then OnEnabled per component.
    EXPECT_EQ(During([&] { hidden->SetShown(true); }),
              (Calls{"Hidden.OnCreated", "Hidden.OnEnabled", "Child.OnCreated", "Child.OnEnabled"}));
    EXPECT_EQ(During([&] { world.Attach(detached, nullptr); }), (Calls{"Detached.OnCreated", "Detached.OnEnabled"}));
    EXPECT_EQ(During([&] { world.Tick(0.02); }).front(), "Hidden.OnFirstFrame");

    EXPECT_EQ(During([&] {
                  hidden->SetShown(false);
                  hidden->SetShown(true);
              }),
              (Calls{"Hidden.OnDisabled", "Child.OnDisabled", "Hidden.OnEnabled", "Child.OnEnabled"}));
    world.Tick(0.02);
    // The log still covers the hide, the show and the tick, because it was last cleared by the
    // During above.
    EXPECT_EQ(CoreProbe::CallsOf("OnCreated"), Calls{});
    EXPECT_EQ(CoreProbe::CallsOf("OnFirstFrame"), Calls{});
    EXPECT_EQ(own->updates, 2);
    EXPECT_EQ(nested->updates, 2);
    EXPECT_EQ(loose->updates, 2);
}

TEST_F(Lifecycle, ADisabledComponentIsCreatedWithItsObjectButIsEnabledOnlyByItsFlag) {
    SceneObject* o = world.CreateObject("O");
    // Hiding the object before adding the probe leaves time to clear the flag; on an active object
    // AddComponent would enable it at once.
    o->SetShown(false);
    auto* p = o->AddComponent<CoreProbe>();
    p->SetEnabled(false);
    EXPECT_EQ(During([&] { o->SetShown(true); }), Calls{"O.OnCreated"});
    EXPECT_EQ(During([&] { world.Tick(0.02); }), Calls{});
    EXPECT_EQ(During([&] { p->SetEnabled(true); }), Calls{"O.OnEnabled"});
    EXPECT_EQ(During([&] { world.Tick(0.02); }), (Calls{"O.OnFirstFrame", "O.OnFrame", "O.OnFrameEnd"}));
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateAndCoversComponentsEnabledDuringThePass) {
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B");
    SceneObject* c = world.CreateObject("C");
    auto* first = a->AddComponent<CoreProbe>();
    first->onStart = [b](CoreProbe&) { b->AddComponent<CoreProbe>(); };
    bool added = false;
    // OnFrame comes back on later ticks, so the exchange lets only the first one add a probe to C.
    // The flag is captured by reference and must live as long as the ticks that use it.
    first->onUpdate = [c, &added](CoreProbe&) {
        if (!std::exchange(added, true)) c->AddComponent<CoreProbe>();
    };

    // Frames shorter than the fixed step keep OnPhysicsStep out of the log.
    // B, enabled during the start pass, starts within it and updates in the same frame; C, added
    // during OnFrame, starts in the next frame's start pass.
    EXPECT_EQ(During([&] { world.Tick(0.001); }),
              (Calls{"A.OnFirstFrame", "B.OnCreated", "B.OnEnabled", "B.OnFirstFrame", "A.OnFrame", "C.OnCreated", "C.OnEnabled", "B.OnFrame",
                     "A.OnFrameEnd", "B.OnFrameEnd"}));
    EXPECT_EQ(During([&] { world.Tick(0.001); }),
              (Calls{"C.OnFirstFrame", "A.OnFrame", "B.OnFrame", "C.OnFrame", "A.OnFrameEnd", "B.OnFrameEnd", "C.OnFrameEnd"}));

    // Neither re-enabling nor re-activating starts a component again.
    CoreProbe::Calls().clear();
    first->SetEnabled(false);
    first->SetEnabled(true);
    a->SetShown(false);
    a->SetShown(true);
    for (int i = 0; i < 3; ++i) world.Tick(0.001);
    EXPECT_EQ(CoreProbe::CallsOf("OnFirstFrame"), Calls{});
}

TEST_F(Lifecycle, AComponentSwitchedOffBeforeTheStartPassStartsWhenSwitchedOnAgain) {
    SceneObject* o = world.CreateObject("O");
    auto* p = o->AddComponent<CoreProbe>();
    // AddComponent has already raised OnCreated and OnEnabled, so switching on later raises
    // OnEnabled alone. The pending OnFirstFrame is kept until a tick finds the component enabled.
    p->SetEnabled(false);
    world.Tick(0.01);
    EXPECT_FALSE(p->HasStarted());
    EXPECT_EQ(During([&] { p->SetEnabled(true); }), Calls{"O.OnEnabled"});
    EXPECT_EQ(During([&] { world.Tick(0.01); }), (Calls{"O.OnFirstFrame", "O.OnFrame", "O.OnFrameEnd"}));
}

TEST_F(Lifecycle, EnableAndDisableFollowTheParentsActivityAndTheEnabledFlag) {
    SceneObject* root = world.CreateObject("Root");
    SceneObject* mid = world.CreateObject("Mid", root);
    SceneObject* leaf = world.CreateObject("Leaf", mid);
    SceneObject* off = world.CreateObject("Off", mid);
    // Hidden before it gets its probe, so Off logs nothing until the last step shows it. Shelf has
    // no probe and never appears in the log.
    off->SetShown(false);
    SceneObject* shelf = world.CreateObject("Shelf");
    shelf->SetShown(false);
    for (SceneObject* o : {root, mid, leaf, off}) o->AddComponent<CoreProbe>();
    auto* leafProbe = leaf->GetComponent<CoreProbe>();
    world.Tick(0.01);

    struct Step {
        const char* what;
        std::function<void()> action;
        Calls expected;
    };
    // The steps build on each other: each starts from the state the one before left, so they can't
    // be reordered freely. For example, enabling leaf while mid is hidden raises nothing, and its
    // OnEnabled comes one step later, when mid is shown.
    const std::vector<Step> steps{
        {"root off", [&] { root->SetShown(false); }, {"Root.OnDisabled", "Mid.OnDisabled", "Leaf.OnDisabled"}},
        {"mid off under an inactive root", [&] { mid->SetShown(false); }, {}},
        {"root on, mid still off", [&] { root->SetShown(true); }, {"Root.OnEnabled"}},
        {"mid on", [&] { mid->SetShown(true); }, {"Mid.OnEnabled", "Leaf.OnEnabled"}},
        {"leaf disabled", [&] { leafProbe->SetEnabled(false); }, {"Leaf.OnDisabled"}},
        {"leaf disabled twice", [&] { leafProbe->SetEnabled(false); }, {}},
        {"mid off with leaf disabled", [&] { mid->SetShown(false); }, {"Mid.OnDisabled"}},
        {"leaf enabled while inactive", [&] { leafProbe->SetEnabled(true); }, {}},
        {"mid on again", [&] { mid->SetShown(true); }, {"Mid.OnEnabled", "Leaf.OnEnabled"}},
        {"leaf moved under an inactive parent", [&] { leaf->Reparent(shelf); }, {"Leaf.OnDisabled"}},
        {"leaf moved back", [&] { leaf->Reparent(mid); }, {"Leaf.OnEnabled"}},
        {"off shown for the first time", [&] { off->SetShown(true); }, {"Off.OnCreated", "Off.OnEnabled"}},
    };
    for (const Step& s : steps) EXPECT_EQ(During(s.action), s.expected) << s.what;
}

TEST_F(Lifecycle, OnlyActiveEnabledComponentsUpdate) {
    SceneObject* o = world.CreateObject("O");
    auto* p = o->AddComponent<CoreProbe>();
    world.Tick(0.01);
    p->SetEnabled(false);
    world.Tick(0.01);
    // Enabling before hiding separates the two conditions: the second tick is blocked by the flag
    // alone, the third by the hidden object alone. Ticks one and four count, giving 2.
    p->SetEnabled(true);
    o->SetShown(false);
    world.Tick(0.01);
    o->SetShown(true);
    world.Tick(0.01);
    EXPECT_EQ(p->updates, 2);
}

}  // namespace
}  // namespace cw::coretest
