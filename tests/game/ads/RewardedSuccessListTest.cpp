// ctest label: threaded (meets other threads: checked again under ThreadSanitizer)
#include "game/ads/RewardedSuccessList.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"

namespace cw {

// A component with one handler registered by name, which is how the list's Add for components
// finds what to run. The count tells whether it really ran.
class SuccessListProbe : public Component {
public:
    static void Register(TypeBuilder<SuccessListProbe>& t) { t.Handler("Ping", &SuccessListProbe::Ping); }
    void Ping() { ++pings; }
    int pings = 0;
};
CW_REGISTER_TYPE(SuccessListProbe)

namespace {

class RewardedSuccessListTest : public ::testing::Test {
protected:
    // An action that records `label` when it runs.
    std::function<void()> Records(std::string label) {
        // The label is copied into the action, as the action outlives this call; the record goes
        // to the fixture's own vector, in running order.
        return [this, label] { ran.push_back(label); };
    }

    // The world comes first because the two objects are made from it as the members are
    // initialised, and it is destroyed after the list that refers to them.
    World world;
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B");
    RewardedSuccessList list;
    std::vector<std::string> ran;
};

TEST_F(RewardedSuccessListTest, RemoveTakesBackTheLastEntryOfThatOwnerAndHandlerOnly) {
    list.Add(*a, "Reward", Records("a1"));
    list.Add(*b, "Reward", Records("b"));
    list.Add(*a, "Reward", Records("a2"));
    list.Add(*a, "Other", Records("a-other"));

    // Of a1, b, a2 and a-other, this takes out a2: the search goes by owner and name, and the
    // latest match goes.
    EXPECT_TRUE(list.Remove(*a, "Reward"));
    // B has an entry and "Other" has one, but no single entry matches both.
    EXPECT_FALSE(list.Remove(*b, "Other"));
    EXPECT_EQ(list.RunAll(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "b", "a-other"}));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(RewardedSuccessListTest, WhatActionsChangeWhileRunningDoesNotChangeWhoRunsNow) {
    // Each action takes back its own entry and one appends a fresh one; the run still covers
    // exactly the entries queued when it began, and the list is empty afterwards.
    list.Add(*a, "Reward", [&] {
        list.Remove(*a, "Reward");
        ran.push_back("a");
    });
    list.Add(*b, "Reward", [&] {
        list.Remove(*b, "Reward");
        // "late" neither runs in this round nor waits for the next: the count stays at 2 and the
        // list ends empty.
        list.Add(*b, "Again", Records("late"));
        ran.push_back("b");
    });
    EXPECT_EQ(list.RunAll(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(RewardedSuccessListTest, AnActionThatClosesALaterScreenKeepsThatScreensActionFromRunning) {
    list.Add(*a, "Reward", [&] {
        ran.push_back("a");
        // B's entry is still waiting when its owner goes, so it is passed over and left out of the
        // count.
        world.Destroy(b);
    });
    list.Add(*b, "Reward", Records("b"));
    EXPECT_EQ(list.RunAll(), 1u);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

TEST_F(RewardedSuccessListTest, ActionsOfAChildOfADestroyedObjectAreDropped) {
    SceneObject* child = world.CreateObject("Child", a);
    list.Add(*child, "Reward", Records("child"));
    world.Destroy(a);
    // The entry stops counting as soon as the parent is destroyed, before any frame has passed.
    EXPECT_EQ(list.Count(), 0u);
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(list.RunAll(), 0u);
    EXPECT_TRUE(ran.empty());
}

TEST_F(RewardedSuccessListTest, AComponentsActionIsOneOfItsRegisteredHandlersTakingNoArgument) {
    auto* probe = a->AddComponent<SuccessListProbe>();
    EXPECT_TRUE(list.Add(*probe, "Ping"));
    // Empties the log, so that the one line counted below can only come from the refused Add.
    Log::TakeLines();
    EXPECT_FALSE(list.Add(*probe, "NoSuchHandler"));
    const auto lines = Log::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("NoSuchHandler"), std::string::npos);
    // The refusal leaves the earlier Ping entry in place.
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.RunAll(), 1u);
    EXPECT_EQ(probe->pings, 1);
}

}  // namespace
}  // namespace cw
