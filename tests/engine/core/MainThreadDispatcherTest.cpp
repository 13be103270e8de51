// ctest label: threaded (meets other threads: checked again under ThreadSanitizer)
#include "engine/core/MainThreadDispatcher.h"

#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace cw {
namespace {

TEST(MainThreadDispatcher, RunsWhatOtherThreadsPostOnTheCallingThreadInPostingOrder) {
    MainThreadDispatcher dispatcher;
    std::vector<int> ran;  // touched only by the actions, so only on this thread
    std::vector<std::thread::id> threads;
    constexpr int kPerThread = 200;
    {
        // The inner block is the synchronisation: each jthread joins in its destructor, so leaving
        // the block waits for all four posters, and the counts below are taken when nobody posts
        // any more.
        std::vector<std::jthread> posters;
        for (int t = 0; t < 4; ++t)
            posters.emplace_back([&, t] {
                // The value names its poster as well as its place: poster 2's item 37 is 2 * 200 +
                // 37 = 437, and 437 / 200 gives 2 back.
                for (int i = 0; i < kPerThread; ++i)
                    dispatcher.Post([&, value = t * kPerThread + i] {
                        ran.push_back(value);
                        threads.push_back(std::this_thread::get_id());
                    });
            });
    }
    EXPECT_EQ(dispatcher.PendingCount(), 4u * kPerThread);
    EXPECT_EQ(dispatcher.RunPending(), 4u * kPerThread);
    ASSERT_EQ(ran.size(), 4u * kPerThread);
    for (const auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    // Each poster's actions keep their order.
    std::vector<int> last(4, -1);
    for (const int value : ran) {
        EXPECT_GT(value, last[value / kPerThread]);
        last[value / kPerThread] = value;
    }
    EXPECT_EQ(dispatcher.RunPending(), 0u);
}

TEST(MainThreadDispatcher, WhatAnActionPostsWaitsForTheNextFrame) {
    MainThreadDispatcher dispatcher;
    int frames = 0;
    // The action captures itself by reference, so it can post itself again each time it runs.
    std::function<void()> again = [&] {
        ++frames;
        dispatcher.Post(again);
    };
    dispatcher.Post(again);
    // A result of 1 shows that the action posted during the run was left in the queue; running it
    // in the same call would never end.
    EXPECT_EQ(dispatcher.RunPending(), 1u);
    EXPECT_EQ(dispatcher.RunPending(), 1u);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(dispatcher.PendingCount(), 1u);
}

TEST(MainThreadDispatcher, AThrowingActionIsLoggedAndTheRestStillRun) {
    MainThreadDispatcher dispatcher;
    Log::TakeLines();
    bool after = false;
    dispatcher.Post([] { throw std::runtime_error("boom"); });
    dispatcher.Post([&] { after = true; });
    // The action that throws is counted too, hence 2.
    EXPECT_EQ(dispatcher.RunPending(), 2u);
    EXPECT_TRUE(after);
    const auto lines = Log::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("boom"), std::string::npos);
}

}  // namespace
}  // namespace cw
