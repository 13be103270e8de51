// Destroying is deferred to the end of the frame (or to a delay of game time); from then on a
// reference reads empty, the children go with their parent, and OnDestroyed is called.
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace cw::coretest {
namespace {

class Destroying : public ::testing::Test {
protected:
    void SetUp() override { CoreProbe::Calls().clear(); }
    World world;
};

TEST_F(Destroying, AnObjectStaysForTheRestOfTheFrameThenGoesWithItsChildren) {
    SceneObject* parent = world.CreateObject("Parent");
    SceneObject* child = world.CreateObject("Child", parent);
    SceneObject* watcher = world.CreateObject("Watcher");
    parent->AddComponent<CoreProbe>();
    child->AddComponent<CoreProbe>();
    auto* w = watcher->AddComponent<CoreProbe>();
    const Ref<SceneObject> parentRef(parent), childRef(child);
    const Ref<CoreProbe> childProbe(child->GetComponent<CoreProbe>());
    world.Tick(0.001);

    bool seenAfterDestroy = false, destroyed = false;
    w->onUpdate = [&](CoreProbe&) {
        if (std::exchange(destroyed, true)) return;
        Destroy(parent);
        seenAfterDestroy = parentRef && world.Find("Parent/Child") != nullptr && parent->IsDestroyPending();
    };
    CoreProbe::Calls().clear();
    world.Tick(0.001);

    EXPECT_TRUE(seenAfterDestroy);
    // The destroyed tree still ran its OnFrameEnd in that frame.
    const auto late = CoreProbe::CallsOf("OnFrameEnd");
    EXPECT_EQ(std::count(late.begin(), late.end(), "Parent"), 1);
    const std::vector<std::string> ending{"Parent.OnDisabled", "Child.OnDisabled", "Child.OnDestroyed", "Parent.OnDestroyed"};
    ASSERT_GE(CoreProbe::Calls().size(), ending.size());
    EXPECT_EQ(std::vector<std::string>(CoreProbe::Calls().end() - 4, CoreProbe::Calls().end()), ending);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(world.Find("Parent"), nullptr);
    EXPECT_EQ(world.FindFirst<CoreProbe>(true), w);

    Destroy(watcher);
    Destroy(watcher);  // twice: still one OnDestroyed
    world.Tick(0.001);
    EXPECT_EQ(CoreProbe::CallsOf("OnDestroyed"), (std::vector<std::string>{"Child", "Parent", "Watcher"}));
}

TEST_F(Destroying, AComponentAloneCanGoWhileItsObjectStays) {
    SceneObject* o = world.CreateObject("O");
    auto* p = o->AddComponent<CoreProbe>();
    o->AddComponent<CoreQuietProbe>();
    const Ref<CoreProbe> ref(p);
    world.Tick(0.001);
    world.Destroy(p);
    EXPECT_TRUE(p->IsDestroyPending());
    EXPECT_EQ(o->GetComponent<CoreProbe>(), p);
    world.Tick(0.001);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<CoreProbe>(), nullptr);
    EXPECT_NE(o->GetComponent<CoreQuietProbe>(), nullptr);
    EXPECT_TRUE(o->IsActiveInScene());
    EXPECT_EQ(CoreProbe::CallsOf("OnDestroyed"), std::vector<std::string>{"O"});
}

TEST_F(Destroying, AComponentThatNeverAwokeGetsNoOnDestroy) {
    SceneObject* o = world.CreateObject("Hidden");
    o->SetShown(false);
    o->AddComponent<CoreProbe>();
    const Ref<SceneObject> ref(o);
    world.Destroy(o);
    world.Tick(0.001);
    EXPECT_FALSE(ref);
    EXPECT_EQ(CoreProbe::Calls(), std::vector<std::string>{});
}

TEST_F(Destroying, ADelayedDestroyWaitsForThatMuchGameTimeAndNeverComesWhilePaused) {
    SceneObject* o = world.CreateObject("O");
    o->AddComponent<CoreProbe>();
    const Ref<SceneObject> ref(o);
    world.Destroy(o, 0.5f);
    EXPECT_FALSE(o->IsDestroyPending());
    for (int i = 0; i < 4; ++i) world.Tick(0.1);
    EXPECT_TRUE(ref);
    world.Tick(0.1);
    EXPECT_FALSE(ref);

    SceneObject* paused = world.CreateObject("Paused");
    const Ref<SceneObject> pausedRef(paused);
    world.Destroy(paused, 0.5f);
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 1000; ++i) world.Tick(0.1);
    EXPECT_TRUE(pausedRef);
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 5; ++i) world.Tick(0.1);
    EXPECT_FALSE(pausedRef);
}

// Unloading destroys a scene's objects at once, and the scene's memory goes with them. What
// their last calls make must never be left in it: made without a scene named, it lives on in
// the active scene; made in the going scene itself, it never wakes and goes too.
TEST_F(Destroying, WhatTheLastCallsOfAnUnloadingSceneMakeIsNeverLeftInIt) {
    Scene& level = world.CreateScene("Level", 1);
    ASSERT_EQ(world.CurrentScene(), &level);
    auto* guard = world.CreateObject("Guard")->AddComponent<CoreProbe>();
    CoreProbe* survivor = nullptr;
    Ref<SceneObject> stillborn;
    guard->onDestroy = [&](CoreProbe&) {
        survivor = world.CreateObject("Survivor")->AddComponent<CoreProbe>();
        SceneObject* late = world.CreateObject("Stillborn", nullptr, &level);
        late->AddComponent<CoreProbe>();
        stillborn.Reset(late);
    };
    world.Tick(0.001);
    CoreProbe::Calls().clear();

    world.UnloadScene(level);
    ASSERT_NE(survivor, nullptr);
    ASSERT_EQ(world.Find("Survivor"), &survivor->GetSceneObject());
    EXPECT_EQ(survivor->GetSceneObject().GetScene(), world.CurrentScene());
    EXPECT_FALSE(stillborn);
    world.Tick(0.001);
    world.Tick(0.001);
    EXPECT_EQ(survivor->updates, 2);
    const auto awoken = CoreProbe::CallsOf("OnCreated");
    EXPECT_EQ(awoken, std::vector<std::string>{"Survivor"}) << "the one made in the going scene never wakes";
}

}  // namespace
}  // namespace cw::coretest
