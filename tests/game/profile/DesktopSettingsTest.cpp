// The desktop settings in the profile: a profile that never chose reads the defaults; each
// setting is stored under its own key, in force at once (the mixer, the window's wishes, the focus
// rule) and in force again from the boot of the next run; stored values out of range are held in.
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/store/ProfileStore.h"
#include "game/profile/DesktopSettings.h"
#include "tests/game/profile/BootSession.h"

#include <gtest/gtest.h>

#include <functional>

namespace cw {
namespace {

using D = DesktopSettings;

// What is in force, read from the engine rather than the profile.
struct InForce {
    float master, music, effects;
    bool fullscreen, vsync;
    int frameCap;
    bool pauseOnFocusLoss;
};

InForce ReadInForce() {
    const Mixer& mixer = AudioSystem::GetMixer();
    return {mixer.GetMasterVolume(), mixer.GetGroupVolume(SoundGroup::Music), mixer.GetGroupVolume(SoundGroup::Effects),
            Screen::IsFullscreen(), Screen::WantsVsync(), Screen::GetFrameCap(), Application::PausesOnFocusLoss()};
}

void ExpectInForce(const InForce& want) {
    const InForce got = ReadInForce();
    EXPECT_FLOAT_EQ(got.master, want.master);
    EXPECT_FLOAT_EQ(got.music, want.music);
    EXPECT_FLOAT_EQ(got.effects, want.effects);
    EXPECT_EQ(got.fullscreen, want.fullscreen);
    EXPECT_EQ(got.vsync, want.vsync);
    EXPECT_EQ(got.frameCap, want.frameCap);
    EXPECT_EQ(got.pauseOnFocusLoss, want.pauseOnFocusLoss);
}

class DesktopSettingsTest : public ::testing::Test {
protected:
    void Boot() {
        session.Launch();
        session.Do({{"boot", true}});
    }
    test::BootSession session;
};

TEST_F(DesktopSettingsTest, AProfileThatNeverChoseHasFullVolumesSixtyDegreesAWindowWithVsyncNoCapAndPause) {
    Boot();
    EXPECT_EQ(D::GetMasterVolume(), 100);
    EXPECT_EQ(D::GetMusicVolume(), 100);
    EXPECT_EQ(D::GetEffectsVolume(), 100);
    EXPECT_EQ(D::GetFieldOfView(), 60);
    EXPECT_FALSE(D::GetFullscreen());
    EXPECT_TRUE(D::GetVsync());
    EXPECT_EQ(D::GetFrameCap(), 0);
    EXPECT_TRUE(D::GetPauseOnFocusLoss());
    ExpectInForce({1.0f, 1.0f, 1.0f, false, true, 0, true});
    for (const std::string* key : {&D::MasterVolumePref, &D::FieldOfViewPref, &D::VsyncPref, &D::PauseOnFocusLossPref})
        EXPECT_FALSE(ProfileStore::HasKey(*key)) << *key << ": reading or applying stores nothing";
}

TEST_F(DesktopSettingsTest, EachSettingIsStoredInForceAtOnceAndAgainAfterARestart) {
    Boot();
    D::SetMasterVolume(80);
    D::SetMusicVolume(25);
    D::SetEffectsVolume(0);
    D::SetFieldOfView(90);
    D::SetFullscreen(true);
    D::SetVsync(false);
    D::SetFrameCap(144);
    D::SetPauseOnFocusLoss(false);
    const InForce chosen{0.8f, 0.25f, 0.0f, true, false, 144, false};
    ExpectInForce(chosen);
    const struct {
        const std::string& key;
        int stored;
    } entries[] = {{D::MasterVolumePref, 80}, {D::MusicVolumePref, 25}, {D::EffectsVolumePref, 0},
                   {D::FieldOfViewPref, 90},  {D::FullscreenPref, 3},   {D::VsyncPref, 0},
                   {D::FrameCapPref, 144},    {D::PauseOnFocusLossPref, 0}};
    for (const auto& e : entries) EXPECT_EQ(ProfileStore::GetInt(e.key), e.stored) << e.key;

    Boot();  // the next run: a fresh world, the boot scene puts them in force again
    ExpectInForce(chosen);
    EXPECT_EQ(D::GetFieldOfView(), 90);
}

TEST_F(DesktopSettingsTest, ValuesOutOfRangeAreHeldInWhenStoredAndWhenRead) {
    Boot();
    const struct {
        std::function<void()> set;
        std::function<int()> get;
        int readAs;
    } rows[] = {
        {[] { D::SetMasterVolume(150); }, D::GetMasterVolume, 100},
        {[] { D::SetMusicVolume(-5); }, D::GetMusicVolume, 0},
        {[] { D::SetFieldOfView(30); }, D::GetFieldOfView, 60},
        {[] { D::SetFieldOfView(130); }, D::GetFieldOfView, 100},
        {[] { D::SetFrameCap(45); }, D::GetFrameCap, 0},  // not one offered: no cap
        {[] { ProfileStore::SetInt(D::EffectsVolumePref, 900); }, D::GetEffectsVolume, 100},
        {[] { ProfileStore::SetInt(D::FieldOfViewPref, -20); }, D::GetFieldOfView, 60},
        {[] { ProfileStore::SetInt(D::FrameCapPref, 7); }, D::GetFrameCap, 0},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        rows[i].set();
        EXPECT_EQ(rows[i].get(), rows[i].readAs);
    }
    EXPECT_FLOAT_EQ(AudioSystem::GetMixer().GetGroupVolume(SoundGroup::Music), 0.0f);
}

TEST_F(DesktopSettingsTest, TheFrameCapsStepRoundAndTheLabelsReadAsThePagesShowThem) {
    EXPECT_EQ(D::NextFrameCap(30), 60);
    EXPECT_EQ(D::NextFrameCap(144), 0);
    EXPECT_EQ(D::NextFrameCap(0), 30);
    EXPECT_EQ(D::NextFrameCap(45), 30);  // a held --fps of another rate starts the round
    EXPECT_EQ(D::FrameCapLabel(0), "None");
    EXPECT_EQ(D::FrameCapLabel(120), "120");
    EXPECT_EQ(D::VolumeLabel(80), "80 %");
    EXPECT_EQ(D::FieldOfViewLabel(75), "75\u00b0");
}

// A choice on the display page wins over the command line's hold for the rest of the run.
TEST_F(DesktopSettingsTest, APlayersChoiceReleasesTheCommandLinesHold) {
    Boot();
    Screen::HoldFullscreen(true);
    Screen::HoldFrameCap(45);
    D::Apply();  // the stored settings leave the holds alone
    EXPECT_TRUE(Screen::IsFullscreen());
    EXPECT_EQ(Screen::GetFrameCap(), 45);
    D::SetFullscreen(false);
    D::SetFrameCap(60);
    EXPECT_FALSE(Screen::IsFullscreen());
    EXPECT_EQ(Screen::GetFrameCap(), 60);
}

}  // namespace
}  // namespace cw
