// The order of a frame and the life-cycle calls a component gets: creation on first activation,
// Start before the first Update, OnEnable/OnDisable on every change of "active and enabled".
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

#include "engine/platform/Log.h"

namespace cw::coretest {
namespace {

using Calls = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        CoreProbe::Calls().clear();
        Log::TakeLines();
    }
    // The calls that `action` raises.
    Calls During(const std::function<void()>& action) {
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
    GameObject* o = world.CreateObject("P");
    auto* p = o->AddComponent<CoreProbe>();
    p->onStart = [](CoreProbe& self) {
        self.StartCoroutine(RecordAfterNextFrame(self));
        self.Invoke("Delayed", 0.01f);
    };
    const Ref<GameObject> ref(o);

    world.Tick(0.02);  // one fixed step is due, but nothing has started yet
    world.Destroy(o);
    world.RunAtEndOfFrame([] { CoreProbe::Calls().push_back("World.EndOfFrameTask"); });
    world.Tick(0.02);

    const Calls expected{
        "P.Awake", "P.OnEnable",
        "World.Begin", "P.Start", "P.Update", "P.LateUpdate", "World.End",
        "World.Begin", "P.FixedUpdate", "P.Update", "P.Coroutine", "P.Delayed", "P.LateUpdate", "World.End",
        "P.OnDisable", "P.OnDestroy", "World.EndOfFrameTask"};
    EXPECT_EQ(CoreProbe::Calls(), expected);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, AwakeWaitsForTheFirstActivationAndRunsOnce) {
    GameObject* hidden = world.CreateObject("Hidden");
    hidden->SetActive(false);
    GameObject* child = world.CreateObject("Child", hidden);
    auto* own = hidden->AddComponent<CoreProbe>();
    auto* nested = child->AddComponent<CoreProbe>();
    std::shared_ptr<GameObject> detached = world.CreateDetached("Detached");
    auto* loose = detached->AddComponent<CoreProbe>();

    EXPECT_EQ(During([&] { world.Tick(0.02); }), Calls{});
    EXPECT_FALSE(own->HasAwoken());
    EXPECT_FALSE(nested->HasAwoken());
    EXPECT_FALSE(loose->HasAwoken());

    // Parents before children, Awake then OnEnable per component.
    EXPECT_EQ(During([&] { hidden->SetActive(true); }),
              (Calls{"Hidden.Awake", "Hidden.OnEnable", "Child.Awake", "Child.OnEnable"}));
    EXPECT_EQ(During([&] { world.Attach(detached, nullptr); }), (Calls{"Detached.Awake", "Detached.OnEnable"}));
    EXPECT_EQ(During([&] { world.Tick(0.02); }).front(), "Hidden.Start");

    EXPECT_EQ(During([&] {
                  hidden->SetActive(false);
                  hidden->SetActive(true);
              }),
              (Calls{"Hidden.OnDisable", "Child.OnDisable", "Hidden.OnEnable", "Child.OnEnable"}));
    world.Tick(0.02);
    EXPECT_EQ(CoreProbe::CallsOf("Awake"), Calls{});
    EXPECT_EQ(CoreProbe::CallsOf("Start"), Calls{});
    EXPECT_EQ(own->updates, 2);
    EXPECT_EQ(nested->updates, 2);
    EXPECT_EQ(loose->updates, 2);
}

TEST_F(Lifecycle, ADisabledComponentAwakesWithItsObjectButIsEnabledOnlyByItsFlag) {
    GameObject* o = world.CreateObject("O");
    o->SetActive(false);
    auto* p = o->AddComponent<CoreProbe>();
    p->SetEnabled(false);
    EXPECT_EQ(During([&] { o->SetActive(true); }), Calls{"O.Awake"});
    EXPECT_EQ(During([&] { world.Tick(0.02); }), Calls{});
    EXPECT_EQ(During([&] { p->SetEnabled(true); }), Calls{"O.OnEnable"});
    EXPECT_EQ(During([&] { world.Tick(0.02); }), (Calls{"O.Start", "O.Update", "O.LateUpdate"}));
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateAndCoversComponentsEnabledDuringThePass) {
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    GameObject* c = world.CreateObject("C");
    auto* first = a->AddComponent<CoreProbe>();
    first->onStart = [b](CoreProbe&) { b->AddComponent<CoreProbe>(); };
    bool added = false;
    first->onUpdate = [c, &added](CoreProbe&) {
        if (!std::exchange(added, true)) c->AddComponent<CoreProbe>();
    };

    // Frames shorter than the fixed step keep FixedUpdate out of the log.
    // B, enabled during the start pass, starts within it and updates in the same frame; C, added
    // during Update, starts in the next frame's start pass.
    EXPECT_EQ(During([&] { world.Tick(0.001); }),
              (Calls{"A.Start", "B.Awake", "B.OnEnable", "B.Start", "A.Update", "C.Awake", "C.OnEnable", "B.Update",
                     "A.LateUpdate", "B.LateUpdate"}));
    EXPECT_EQ(During([&] { world.Tick(0.001); }),
              (Calls{"C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));

    // Neither re-enabling nor re-activating starts a component again.
    CoreProbe::Calls().clear();
    first->SetEnabled(false);
    first->SetEnabled(true);
    a->SetActive(false);
    a->SetActive(true);
    for (int i = 0; i < 3; ++i) world.Tick(0.001);
    EXPECT_EQ(CoreProbe::CallsOf("Start"), Calls{});
}

TEST_F(Lifecycle, AComponentSwitchedOffBeforeTheStartPassStartsWhenSwitchedOnAgain) {
    GameObject* o = world.CreateObject("O");
    auto* p = o->AddComponent<CoreProbe>();
    p->SetEnabled(false);
    world.Tick(0.01);
    EXPECT_FALSE(p->HasStarted());
    EXPECT_EQ(During([&] { p->SetEnabled(true); }), Calls{"O.OnEnable"});
    EXPECT_EQ(During([&] { world.Tick(0.01); }), (Calls{"O.Start", "O.Update", "O.LateUpdate"}));
}

TEST_F(Lifecycle, EnableAndDisableFollowTheParentsActivityAndTheEnabledFlag) {
    GameObject* root = world.CreateObject("Root");
    GameObject* mid = world.CreateObject("Mid", root);
    GameObject* leaf = world.CreateObject("Leaf", mid);
    GameObject* off = world.CreateObject("Off", mid);
    off->SetActive(false);
    GameObject* shelf = world.CreateObject("Shelf");
    shelf->SetActive(false);
    for (GameObject* o : {root, mid, leaf, off}) o->AddComponent<CoreProbe>();
    auto* leafProbe = leaf->GetComponent<CoreProbe>();
    world.Tick(0.01);

    struct Step {
        const char* what;
        std::function<void()> action;
        Calls expected;
    };
    const std::vector<Step> steps{
        {"root off", [&] { root->SetActive(false); }, {"Root.OnDisable", "Mid.OnDisable", "Leaf.OnDisable"}},
        {"mid off under an inactive root", [&] { mid->SetActive(false); }, {}},
        {"root on, mid still off", [&] { root->SetActive(true); }, {"Root.OnEnable"}},
        {"mid on", [&] { mid->SetActive(true); }, {"Mid.OnEnable", "Leaf.OnEnable"}},
        {"leaf disabled", [&] { leafProbe->SetEnabled(false); }, {"Leaf.OnDisable"}},
        {"leaf disabled twice", [&] { leafProbe->SetEnabled(false); }, {}},
        {"mid off with leaf disabled", [&] { mid->SetActive(false); }, {"Mid.OnDisable"}},
        {"leaf enabled while inactive", [&] { leafProbe->SetEnabled(true); }, {}},
        {"mid on again", [&] { mid->SetActive(true); }, {"Mid.OnEnable", "Leaf.OnEnable"}},
        {"leaf moved under an inactive parent", [&] { leaf->SetParent(shelf); }, {"Leaf.OnDisable"}},
        {"leaf moved back", [&] { leaf->SetParent(mid); }, {"Leaf.OnEnable"}},
        {"off shown for the first time", [&] { off->SetActive(true); }, {"Off.Awake", "Off.OnEnable"}},
    };
    for (const Step& s : steps) EXPECT_EQ(During(s.action), s.expected) << s.what;
}

TEST_F(Lifecycle, OnlyActiveEnabledComponentsUpdate) {
    GameObject* o = world.CreateObject("O");
    auto* p = o->AddComponent<CoreProbe>();
    world.Tick(0.01);
    p->SetEnabled(false);
    world.Tick(0.01);
    p->SetEnabled(true);
    o->SetActive(false);
    world.Tick(0.01);
    o->SetActive(true);
    world.Tick(0.01);
    EXPECT_EQ(p->updates, 2);
}

}  // namespace
}  // namespace cw::coretest
