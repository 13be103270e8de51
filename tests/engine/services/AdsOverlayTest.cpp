// ctest label: threaded (meets other threads: checked again under ThreadSanitizer)
// The advert panel's logic without drawing: when it shows, its countdown, and what presses do.
#include "engine/services/AdsOverlay.h"

#include "engine/core/World.h"
#include "engine/services/AdsService.h"
#include "engine/services/RewardedAd.h"

#include <gtest/gtest.h>

#include <memory>

namespace cw {
namespace {

class AdsOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        config.loadDelay = 0.1;
        config.videoLength = 5.0;
        AdsService::Instance().Reset(config);
    }
    void TearDown() override { AdsService::Instance().Reset(AdsConfig{}); }

    std::shared_ptr<RewardedAd> ShowRewarded() {
        auto ad = std::make_shared<RewardedAd>("overlay-test");
        ad->LoadAd(AdRequest{});
        AdsService::Instance().AdvanceTime(0.2);
        ad->Show();
        return ad;
    }

    World world;  // the UI screen size the panel lays out in
    AdsConfig config;
};

TEST_F(AdsOverlayTest, NothingShowsAndNoPressIsTakenWithoutAnAdvert) {
    EXPECT_FALSE(AdsOverlay::IsVisible());
    EXPECT_FALSE(AdsOverlay::GetView({1280.0f, 720.0f}));
    EXPECT_FALSE(AdsOverlay::HandlePointerDown({640.0f, 360.0f}));
}

TEST_F(AdsOverlayTest, CountsDownFromTheVideoLengthAndNamesTheKind) {
    auto ad = ShowRewarded();
    ASSERT_TRUE(AdsOverlay::IsVisible());
    auto view = AdsOverlay::GetView({1280.0f, 720.0f});
    ASSERT_TRUE(view);
    EXPECT_EQ(view->kind, "rewarded");
    EXPECT_EQ(view->title, "Rewarded video");
    EXPECT_EQ(view->secondsLeft, 5);
    AdsService::Instance().AdvanceTime(2.2);
    EXPECT_EQ(AdsOverlay::GetView({1280.0f, 720.0f})->secondsLeft, 3);
    // The close box sits in the top-right corner at any size.
    view = AdsOverlay::GetView({800.0f, 600.0f});
    EXPECT_GT(view->closeBox.min.x, 700.0f);
    EXPECT_GT(view->closeBox.min.y, 500.0f);
    EXPECT_LE(view->closeBox.Max().x, 800.0f);
    EXPECT_LE(view->closeBox.Max().y, 600.0f);
}

TEST_F(AdsOverlayTest, TheCloseBoxEndsTheAdvertBeforeItsRewardAndOtherPressesAreSwallowed) {
    auto ad = ShowRewarded();
    bool rewarded = false, closed = false;
    ad->OnUserEarnedReward() += [&](const Reward&) { rewarded = true; };
    ad->OnAdClosed() += [&] { closed = true; };
    const auto view = AdsOverlay::GetView({1280.0f, 720.0f});
    ASSERT_TRUE(view);
    EXPECT_TRUE(AdsOverlay::HandlePointerDown({100.0f, 100.0f}));
    EXPECT_TRUE(AdsOverlay::IsVisible());
    EXPECT_TRUE(AdsOverlay::HandlePointerDown(view->closeBox.Center()));
    EXPECT_FALSE(AdsOverlay::IsVisible());
    AdsService::Instance().Flush();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rewarded);
}

TEST_F(AdsOverlayTest, ANewAdvertCountsDownFromTheStartAgain) {
    auto first = ShowRewarded();
    AdsService::Instance().AdvanceTime(3.5);
    EXPECT_EQ(AdsOverlay::GetView({1280.0f, 720.0f})->secondsLeft, 2);
    AdsService::Instance().EndAdvert(false);
    EXPECT_FALSE(AdsOverlay::GetView({1280.0f, 720.0f}));
    auto second = ShowRewarded();
    EXPECT_EQ(AdsOverlay::GetView({1280.0f, 720.0f})->secondsLeft, 5);
}

}  // namespace
}  // namespace cw
