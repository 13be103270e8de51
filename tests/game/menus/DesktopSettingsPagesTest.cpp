// The settings' volume and display pages in the menu scene, and the look speed's value: each
// shows what is stored (or in force) when it opens, a change is stored and in force at once, and
// Close or Escape goes back to the settings.
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Slider.h"
#include "game/profile/DesktopSettings.h"
#include "tests/game/menus/MenuTestEngine.h"

#include <optional>

namespace cw::test {
namespace {

using D = DesktopSettings;
// Drives the settings pages through the loaded menu scene, finding objects by their paths, and
// checks a change in up to three places: the text on the page, the stored setting and the engine
// part that obeys it. The fixture loads the menus and opens the settings panel, so a test starts
// there, opens a page by its button, then moves a slider or clicks a row. Pages read their values
// as they open, so a value set from outside has to be set before the opening click.
const std::string kSettings = "Canvas/SettingsPanel";
const std::string kVolume = "Canvas/VolumeSettingsPanel";
const std::string kDisplay = "Canvas/DisplaySettingsPanel";

// The scripted input source is registered for the whole life of the fixture, from construction to
// destructor, so it is there before SetUp loads the menus.
class SettingsPagesTest : public MenuEngineTest {
protected:
    // The boot profile is written before the menus load. A fatal failure in here makes gtest skip
    // the test body, so no test runs without the panel's button having been clicked.
    void SetUp() override {
        MenuEngineTest::SetUp();
        WriteBootProfile();
        LoadMenus();
        ASSERT_TRUE(Click("Canvas/MainMenu/SettingsButton"));
    }
    // The assertion leaves only this helper: after a failed click the calling test runs on, with
    // the failure recorded.
    void Open(const std::string& button) {
        ASSERT_TRUE(Click(kSettings + "/Panel/" + button));
        Frames(1);
    }
    // A person dragging the slider to `value`.
    void Slide(const std::string& path, float value) { Find(path).GetComponent<Slider>()->SetValueFromInput(value); }
    // Two frames run for a hold of 1, so one frame is left over after the press before a test
    // looks at the screen.
    void PressEscape() {
        input->Hold(ScriptedInput{.keys = {KeyCode::Escape}}, 1);
        Frames(2);
    }
    std::shared_ptr<ScriptedInputSource> input = [] {
        auto s = std::make_shared<ScriptedInputSource>();
        Input::AddSource(s);
        return s;
    }();
    // The destructor's body runs before the members are destroyed, so the pointer still names the
    // registered source here.
    ~SettingsPagesTest() override { Input::RemoveSource(input.get()); }
};

TEST_F(SettingsPagesTest, TheVolumePageShowsTheStoredVolumesAndAChangeIsStoredAndHeardAtOnce) {
    // Only the music volume is stored before the page opens. The master volume has no key, so its
    // 100 % has to come from a default.
    D::SetMusicVolume(40);
    Open("VolumeButton");
    EXPECT_FALSE(Shown(kSettings)) << "the page takes the panel's place";
    const std::string rows = kVolume + "/Panel/";
    EXPECT_EQ(TextOf(rows + "MasterText"), "100 %");
    EXPECT_EQ(TextOf(rows + "MusicText"), "40 %");
    EXPECT_FLOAT_EQ(Find(rows + "MusicSlider").GetComponent<Slider>()->GetValue(), 40.0f);
    EXPECT_FALSE(ProfileStore::HasKey(D::MasterVolumePref)) << "showing the page stores nothing";

    const Mixer& mixer = AudioSystem::GetMixer();
    const struct {
        const char* slider;
        const char* label;
        // A reference, not a copy: it binds to the key constants, which outlive the table.
        const std::string& key;
        std::optional<SoundGroup> group;  // none: the master volume
    } volumes[] = {{"MasterSlider", "MasterText", D::MasterVolumePref, std::nullopt},
                   {"MusicSlider", "MusicText", D::MusicVolumePref, SoundGroup::Music},
                   {"EffectsSlider", "EffectsText", D::EffectsVolumePref, SoundGroup::Effects}};
    for (const auto& v : volumes) {
        SCOPED_TRACE(v.slider);
        Slide(rows + v.slider, 65.0f);
        // The store holds whole percent and the mixer a fraction: 65 on the slider is 65 in the
        // profile and 0.65 in the mixer.
        EXPECT_EQ(ProfileStore::GetInt(v.key), 65);
        EXPECT_FLOAT_EQ(v.group ? mixer.GetGroupVolume(*v.group) : mixer.GetMasterVolume(), 0.65f);
        EXPECT_EQ(TextOf(rows + v.label), "65 %");
    }
    // The menu's music is in the music group: it is heard at the music's volume and the master's.
    const auto played = mixer.GetPlayed();
    // The records are held in a local, so both iterators belong to the same container. Reaching
    // the end means the clip never played, and the assertion below stops before it is
    // dereferenced.
    const auto music = std::find_if(played.begin(), played.end(), [](const PlayRecord& p) { return p.clipName == "music"; });
    ASSERT_NE(music, played.end());
    // The master and music factors multiply: 0.5 * 0.65 * 0.65 = 0.21125. The effects volume, also
    // at 0.65 by now, must not enter.
    EXPECT_NEAR(mixer.GetHeardVolume(music->handle), 0.5f * 0.65f * 0.65f, 1e-5f);

    PressEscape();
    EXPECT_FALSE(Shown(kVolume));
    EXPECT_TRUE(Shown(kSettings)) << "Escape goes back to the settings";
}

TEST_F(SettingsPagesTest, TheDisplayPageStepsEachSettingStoresItAndPutsItInForce) {
    Open("DisplayButton");
    const std::string rows = kDisplay + "/Panel/";
    const auto value = [&](const std::string& row) { return TextOf(rows + row + "Button/Value"); };
    EXPECT_EQ(value("WindowMode"), "Windowed");
    EXPECT_EQ(value("Vsync"), "On");
    EXPECT_EQ(value("FrameCap"), "None");
    EXPECT_EQ(value("PauseOnFocusLoss"), "On");
    EXPECT_EQ(TextOf(rows + "FieldOfViewText"), "60\u00b0");

    ASSERT_TRUE(Click(rows + "WindowModeButton"));
    EXPECT_EQ(value("WindowMode"), "Fullscreen");
    EXPECT_TRUE(Screen::IsFullscreen());
    EXPECT_TRUE(D::GetFullscreen());
    ASSERT_TRUE(Click(rows + "VsyncButton"));
    EXPECT_EQ(value("Vsync"), "Off");
    EXPECT_FALSE(Screen::WantsVsync());
    EXPECT_FALSE(D::GetVsync());
    // Starting from None, five clicks go once round the choices and the sixth shows that the round
    // starts again. It leaves 30 stored, which the held cap below relies on to differ.
    for (const char* cap : {"30", "60", "120", "144", "None", "30"}) {
        ASSERT_TRUE(Click(rows + "FrameCapButton"));
        EXPECT_EQ(value("FrameCap"), cap);
        EXPECT_EQ(D::FrameCapLabel(Screen::GetFrameCap()), cap);
        EXPECT_EQ(D::FrameCapLabel(D::GetFrameCap()), cap);
    }
    ASSERT_TRUE(Click(rows + "PauseOnFocusLossButton"));
    EXPECT_EQ(value("PauseOnFocusLoss"), "Off");
    EXPECT_FALSE(Application::PausesOnFocusLoss());
    EXPECT_FALSE(D::GetPauseOnFocusLoss());
    Slide(rows + "FieldOfViewSlider", 85.0f);
    EXPECT_EQ(D::GetFieldOfView(), 85);
    EXPECT_EQ(TextOf(rows + "FieldOfViewText"), "85\u00b0");

    ASSERT_TRUE(Click(rows + "CloseButton"));
    EXPECT_TRUE(Shown(kSettings));
    // What the command line holds for the run is what the page shows when it opens again.
    Screen::HoldFrameCap(45);
    Open("DisplayButton");
    EXPECT_EQ(value("FrameCap"), "45");
    // With 30 stored and 45 held, the click lands on 30, not on 60, the choice after the stored
    // one.
    ASSERT_TRUE(Click(rows + "FrameCapButton"));
    EXPECT_EQ(value("FrameCap"), "30") << "a choice on the page ends the hold";
    EXPECT_EQ(Screen::GetFrameCap(), 30);
}

TEST_F(SettingsPagesTest, TheLookSpeedShowsItsValueWhenThePanelOpensAndAsItMoves) {
    const std::string rows = kSettings + "/Panel/";
    EXPECT_EQ(TextOf(rows + "SensitivityText"), "0.40");
    Slide(rows + "SensitivitySlider", 1.25f);
    EXPECT_EQ(TextOf(rows + "SensitivityText"), "1.25");
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetSensitivity(), 1.25f);
    // The panel is closed before the value is set, so the click below is a new opening that has to
    // read it.
    ASSERT_TRUE(Click(rows + "CloseButton"));
    PlayerPrefsManager::SetSensitivity(3.0f);  // beyond the slider: it shows the slider's end
    ASSERT_TRUE(Click("Canvas/MainMenu/SettingsButton"));
    EXPECT_EQ(TextOf(rows + "SensitivityText"), "2.00");
}

}  // namespace
}  // namespace cw::test
