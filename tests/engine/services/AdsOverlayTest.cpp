// ctest label: threaded (meets other threads: checked again under ThreadSanitizer)
// The advert panel's logic without drawing: when it shows, its countdown, and what presses do.
#include "engine/services/AdsOverlay.h"

#include "engine/core/World.h"
#include "engine/services/AdsService.h"
#include "engine/services/Banner.h"
#include "engine/services/RewardedAd.h"

#include <gtest/gtest.h>

#include <memory>

namespace cw {
namespace {

// Drives the advert panel through its static calls while the service's clock is moved by hand, so
// countdowns and presses can be checked without real waiting. The panel takes no service argument:
// the panel and the tests meet in the AdsService instance of the world the fixture holds. SetUp
// resets that instance to a short load delay and a five-second video, ShowRewarded brings a video
// on screen, and the panel is then read with GetView and pressed with HandlePointerDown. Banner
// placement is checked apart from this, as plain arithmetic on sizes, with no world at all.
class AdsOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        config.loadDelay = 0.1;
        config.videoLength = 5.0;
        AdsService::Instance().Reset(config);  // the world's own stand-in
    }

    // The clock moves 0.2 s, past the 0.1 s load delay, so Show finds a loaded advert. That time
    // passes before Show, so none of it comes off the countdown.
    std::shared_ptr<RewardedAd> ShowRewarded() {
        auto ad = std::make_shared<RewardedAd>("overlay-test");
        ad->LoadAd(AdRequest{});
        AdsService::Instance().AdvanceTime(0.2);
        ad->Show();
        return ad;
    }

    // Built with the fixture, before SetUp runs, so the Instance() call there already reaches this
    // world's service.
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
    // 5.0 - 2.2 leaves 2.8 s, which reads as 3: the part second is not cut off.
    AdsService::Instance().AdvanceTime(2.2);
    EXPECT_EQ(AdsOverlay::GetView({1280.0f, 720.0f})->secondsLeft, 3);
    // The close box sits in the top-right corner at any size.
    view = AdsOverlay::GetView({800.0f, 600.0f});
    EXPECT_GT(view->closeBox.min.x, 700.0f);
    // Top means a large y, as y grows upwards from the bottom edge.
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
    // Far from the close box: the panel takes the press, so the game never sees it, but the advert
    // stays up.
    EXPECT_TRUE(AdsOverlay::HandlePointerDown({100.0f, 100.0f}));
    EXPECT_TRUE(AdsOverlay::IsVisible());
    EXPECT_TRUE(AdsOverlay::HandlePointerDown(view->closeBox.Center()));
    EXPECT_FALSE(AdsOverlay::IsVisible());
    // Handlers run on the service's worker thread, so the flags may be read only after this wait.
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
    // A start time kept from the first advert would leave 5 - 3.5 - 0.2 = 1.3 s here instead of
    // the full five.
    EXPECT_EQ(AdsOverlay::GetView({1280.0f, 720.0f})->secondsLeft, 5);
}

TEST(AdsOverlayBanner, ABannerGoesWhereItWasAskedAtItsSizeInAdPoints) {
    const glm::vec2 drawing{2560.0f, 1440.0f};  // two pixels a point
    const AdSize size{320, 50};
    struct Row {
        AdPosition position;
        glm::vec2 min;
    };
    // At two pixels a point, 320x50 becomes 640x100. The right edge then gives x = 2560 - 640 =
    // 1920, the top y = 1440 - 100 = 1340, and the centre is half of each.
    const Row rows[] = {
        {AdPosition::Top, {960, 1340}},      {AdPosition::Bottom, {960, 0}},    {AdPosition::TopLeft, {0, 1340}},
        {AdPosition::TopRight, {1920, 1340}}, {AdPosition::BottomLeft, {0, 0}},  {AdPosition::BottomRight, {1920, 0}},
        {AdPosition::Center, {960, 670}},
    };
    for (const Row& r : rows) {
        const Rect placed = AdsOverlay::PlaceBanner(size, r.position, drawing);
        EXPECT_EQ(placed.min, r.min) << int(r.position);
        EXPECT_EQ(placed.size, glm::vec2(640, 100)) << int(r.position);
    }
    // Too wide for a narrow drawing: as wide as the drawing, still inside it.
    const Rect wide = AdsOverlay::PlaceBanner({728, 90}, AdPosition::TopRight, {400.0f, 720.0f});
    // A drawing 720 high has one pixel a point, so the height stays 90 while the width is cut from
    // 728 to 400. That puts the left edge at 400 - 400 = 0 even for a right-hand position.
    EXPECT_EQ(wide.size.y, 90.0f);
    EXPECT_EQ(wide.min.x, 0.0f);
    EXPECT_EQ(wide.size.x, 400.0f);
}

TEST_F(AdsOverlayTest, OnlyLoadedVisibleBannersAreLaidOutAndAPressOnOneOpensItsPage) {
    auto banner = std::make_shared<Banner>("overlay-banner", AdSize::Banner(), AdPosition::BottomLeft);
    banner->LoadAd(AdRequest{});
    EXPECT_TRUE(AdsOverlay::GetBanners({1280.0f, 720.0f}).empty());  // not loaded yet
    AdsService::Instance().AdvanceTime(0.2);
    auto banners = AdsOverlay::GetBanners({1280.0f, 720.0f});
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].adUnitId, "overlay-banner");
    // HandlePointerDown is given no screen size, so this call has to come before the presses
    // below.
    ASSERT_TRUE(AdsOverlay::GetView({1280.0f, 720.0f}) == std::nullopt);  // lays the overlay out at this size
    EXPECT_FALSE(AdsOverlay::HandlePointerDown({1000.0f, 600.0f}));      // beside it: the game's press
    EXPECT_TRUE(AdsOverlay::HandlePointerDown(banners[0].rect.Center()));
    EXPECT_EQ(AdsService::Instance().OnScreen(), "banner");
    // The opened page holds the screen like an advert and has to be ended before the banner is
    // looked at again.
    AdsService::Instance().EndAdvert(false);
    banner->Hide();
    EXPECT_TRUE(AdsOverlay::GetBanners({1280.0f, 720.0f}).empty());
}

}  // namespace
}  // namespace cw
