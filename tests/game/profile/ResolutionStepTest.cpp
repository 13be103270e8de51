#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/ProfileStore.h"
#include "game/profile/PlayerPrefsManager.h"
#include "game/profile/ResolutionStep.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

// The stored step sets the drawing height: 1 "480p", 2 "720p", 3 "1080p"; anything else draws at
// the window's own height.
TEST(ResolutionStep, StoringAStepSetsTheDrawingHeight) {
    test::TempDir dir;
    KeyValueStore store;
    World world;  // goes first: it uses the store to the end
    ASSERT_TRUE(store.Open(dir.path / "profile.db"));
    ProfileStore::Use(&store);
    const std::pair<int, int> cases[] = {{1, 480}, {2, 720}, {3, 1080}, {0, 0}, {7, 0}};
    for (auto [step, height] : cases) {
        PlayerPrefsManager::SetResolution(step);
        EXPECT_EQ(PlayerPrefsManager::GetResolution(), step);
        EXPECT_EQ(Screen::GetRenderHeight(), height) << "step " << step;
    }
}

}  // namespace
}  // namespace cw
