// A class-wide value kept per world: each world starts from the declared value and keeps its own,
// whichever world is current when it is read.
#include "engine/core/World.h"
#include "engine/core/WorldSlot.h"

#include <gtest/gtest.h>

#include <string>

namespace cw {
namespace {

WorldSlot<int> counter{5};
WorldSlot<std::string> label{"start"};

TEST(WorldSlot, EachWorldStartsFromTheDeclaredValueAndKeepsItsOwn) {
    World first;
    ++counter;
    label = "first";
    EXPECT_EQ(counter, 6);
    {
        World second;  // current on this thread while it lives
        EXPECT_EQ(counter, 5);
        EXPECT_EQ(label.Value(), "start");
        counter = 40;
        {
            const CurrentWorldScope back(first);
            EXPECT_EQ(counter, 6) << "the first world's value, read while it is current";
            EXPECT_EQ(label.Value(), "first");
        }
        EXPECT_EQ(counter, 40);
    }
    EXPECT_EQ(counter, 6) << "the first world is current again, its value untouched";
    World third;
    EXPECT_EQ(counter, 5) << "a new world never inherits another's";
}

}  // namespace
}  // namespace cw
