// The engine put together: its world gets the services that have frame work, and a new engine
// starts from a fresh world, nothing carried over from the one before.
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/services/AdsFrameHook.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

EngineOptions Options(const test::TempDir& dir) {
    EngineOptions options;
    options.dataDir = dir.path.string();
    options.echoLog = false;
    return options;
}

TEST(EngineTest, AttachesTheServicesWithFrameWorkToItsWorld) {
    test::TempDir dir;
    Engine engine(Options(dir));
    const World& world = engine.GetWorld();
    EXPECT_TRUE(Input::IsAttached(world));
    EXPECT_TRUE(AdsFrameHook::IsAttached(world));
    EXPECT_TRUE(AudioSystem::IsAttached(world));
    EXPECT_TRUE(PhysicsSystem::IsAttached(world));
}

TEST(EngineTest, ANewEngineStartsFromAFreshWorld) {
    test::TempDir dir;
    {
        Engine first(Options(dir));
        Platform::Quit();
        Screen::SetRenderHeight(480);
        EXPECT_TRUE(first.IsQuitRequested());
    }
    Engine second(Options(dir));
    EXPECT_FALSE(second.IsQuitRequested());
    EXPECT_EQ(Screen::GetRenderHeight(), 0);
}

}  // namespace
}  // namespace cw
