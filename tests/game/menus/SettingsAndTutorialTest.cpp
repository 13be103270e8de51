// Settings on a fresh profile, quality truncation, the sound switch, the sensitivity reaching a
// live rig, the zoom slider's minimum by gun, the tutorial's steps and their markers, and the
// small components.
#include "game/menus/Blink.h"
#include "game/menus/CoinCounter.h"
#include "game/menus/OnOffManager.h"
#include "game/menus/PlayServices.h"
#include "game/menus/SenstivitySettings.h"
#include "game/menus/Settings.h"
#include "game/menus/SliderSettings.h"
#include "game/menus/Tutorial.h"

#include "engine/platform/QualitySettings.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/level/GameStateManager.h"
#include "tests/game/menus/MenuTestEngine.h"

namespace cw::test {
namespace {

using P = PlayerPrefsManager;
// Ends in a slash, so a child's path is appended to it directly.
const std::string kPanel = "Canvas/SettingsPanel/Panel/";

// Stands in for the player rig: records what the sensitivity setting hands it.
class SensitivityProbeRig : public Component {
public:
    // The handler is registered under a string because the setting knows its rig by a type name,
    // SenstivitySettings::rigType, and not by a C++ type.
    static void Register(TypeBuilder<SensitivityProbeRig>& t) { t.Handler("SetSensitivity", &SensitivityProbeRig::SetSensitivity); }
    void SetSensitivity(float value) { received.push_back(value); }
    // One entry per call in the order of arrival, so a test can check how often the value was
    // handed over as well as what it was.
    std::vector<float> received;
};
CW_REGISTER_TYPE(SensitivityProbeRig)

TEST_F(MenuEngineTest, AFreshProfileShowsSoundAndMusicOnLowAnd720p) {
    WriteBootProfile();
    LoadMenus();
    // Nothing opens the settings panel in this test, so the toggle pictures' own flags are read
    // here. The sound switch test opens the panel first and can therefore ask Shown.
    EXPECT_TRUE(Find(kPanel + "SoundToggle/SoundOn").IsActiveFlag());
    EXPECT_FALSE(Find(kPanel + "SoundToggle/SoundOff").IsActiveFlag());
    EXPECT_TRUE(Find(kPanel + "MusicToggle/MusicOn").IsActiveFlag());
    EXPECT_EQ(TextOf(kPanel + "QualityText"), "Low");
    EXPECT_EQ(TextOf(kPanel + "ResolutionText"), "720p");
    EXPECT_TRUE(Shown("MenuAudio/ButtonAudio"));
    EXPECT_TRUE(Shown("MenuAudio/Music"));
}

// The slider's value is an index into the labels. 1.7 must become 1, "Medium", by cutting off the
// fraction; rounding would give 2 and a different level.
TEST_F(MenuEngineTest, QualityIsTruncatedStoredAppliedAndLabelled) {
    WriteBootProfile();
    LoadMenus();
    auto& settings = The<Settings>();
    // With whole steps left on, the slider could settle on a whole number itself, and the handler
    // would have no fraction to cut.
    settings.qualitySlider->wholeSteps = false;  // a designer's slider may give fractions
    settings.qualitySlider->SetValue(1.7f);
    // The handler takes no argument and reads the slider, so the value has to be set before this
    // call.
    settings.OnValueChangeQuality();
    // The stored value and the engine's live level are checked apart, since one could be updated
    // without the other.
    EXPECT_EQ(P::GetQuality(), 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(TextOf(kPanel + "QualityText"), "Medium");
    settings.resolutionSlider->SetValue(3.0f);
    settings.OnValueChangeResolution();
    EXPECT_EQ(P::GetResolution(), 3);
    EXPECT_EQ(TextOf(kPanel + "ResolutionText"), "1080p");
}

TEST_F(MenuEngineTest, SoundOffHidesTheClickSourceUntilItIsOnAgain) {
    WriteBootProfile();
    LoadMenus();
    // The panel has to be open before the toggle inside it can be clicked.
    ASSERT_TRUE(Click("Canvas/MainMenu/SettingsButton"));
    ASSERT_TRUE(Click(kPanel + "SoundToggle"));
    EXPECT_EQ(P::GetAmbientSound(), 0);
    EXPECT_TRUE(Shown(kPanel + "SoundToggle/SoundOff"));
    EXPECT_FALSE(Shown(kPanel + "SoundToggle/SoundOn"));
    // Switching sound off hides the click source's object, which is why later clicks are silent.
    EXPECT_FALSE(Shown("MenuAudio/ButtonAudio"));
    // Counted after the toggle's own click, so whatever that click played does not enter the
    // comparison below.
    const int clicks = Played("click");
    ASSERT_TRUE(Click(kPanel + "CloseButton"));
    EXPECT_EQ(Played("click"), clicks);  // silent while off
    // The close button has shut the panel, so it is opened again to reach the toggle a second
    // time.
    ASSERT_TRUE(Click("Canvas/MainMenu/SettingsButton"));
    ASSERT_TRUE(Click(kPanel + "SoundToggle"));
    EXPECT_EQ(P::GetAmbientSound(), P::kYes);
    EXPECT_TRUE(Shown("MenuAudio/ButtonAudio"));
}

TEST_F(MenuEngineTest, SensitivityIsStoredAndReachesALiveRigAtOnce) {
    WriteBootProfile();
    LoadMenus();
    auto& setting = The<SenstivitySettings>();
    setting.slider->SetValue(1.2f);
    setting.Test();  // the menu scene has no rig: only stored
    EXPECT_FLOAT_EQ(P::GetSensitivity(), 1.2f);

    // Naming the probe's type makes it the receiver. The first Test() above ran with no rig in the
    // world, so 1.2 never reaches the probe.
    SenstivitySettings::rigType = "SensitivityProbeRig";  // this engine's only
    auto* rig = GetWorld().CreateObject("Rig")->AddComponent<SensitivityProbeRig>();
    setting.slider->SetValue(0.7f);
    setting.Test();
    // Init hands the stored value to the rig again, which accounts for the second 0.7 in the list
    // below.
    setting.Init();
    EXPECT_EQ(rig->received, (std::vector<float>{0.7f, 0.7f}));
    EXPECT_FLOAT_EQ(setting.GetLoadedSensitivity(), 0.7f);
}

TEST_F(MenuEngineTest, TheZoomSlidersMinimumFollowsTheGunAndHidingPutsItAtItsMaximum) {
    WriteBootProfile();
    LoadMenus();
    SceneObject* holder = GetWorld().CreateObject("Zoom");
    // Kept hidden while it is put together, so that showing it in the loop is what sets the
    // components going, with their fields already filled in.
    holder->SetShown(false);
    auto* slider = holder->AddComponent<Slider>();
    // 3 is none of the minimums expected below, so the first pass already proves that the gun's
    // value was written over it.
    slider->minValue = 3.0f;
    slider->maxValue = 20.0f;
    auto* zoom = holder->AddComponent<SliderSettings>();
    zoom->slider.Reset(slider);
    zoom->guns = std::dynamic_pointer_cast<GunTable>(Assets::LoadDataAsset("data/Guns.json", nullptr));
    // The cast gives null when the asset is not a gun table, and the test stops here before the
    // component is shown without one.
    ASSERT_TRUE(zoom->guns);
    // The order matters: the minimum goes from 3 up to 8 and then down to 2, so a rule that could
    // merely raise it would fail on the second gun.
    for (const auto& [gun, minimum] : std::vector<std::pair<int, float>>{{2, 8.0f}, {1, 2.0f}, {5, 2.0f}}) {
        // The gun is chosen before the slider is shown, because showing is the moment at which the
        // minimum is taken from it.
        P::SetCurrentlySelectedGun(gun);
        holder->SetShown(true);
        EXPECT_FLOAT_EQ(slider->minValue, minimum) << "gun " << gun;
        // Moved to the bottom of its range first, so that the 20 read after hiding can come from
        // nothing but the hiding.
        slider->SetValue(slider->minValue);
        holder->SetShown(false);
        EXPECT_FLOAT_EQ(slider->GetValue(), 20.0f);
    }
}

// Passing false leaves the tutorial undone in the profile. The lock moves from button to button as
// the player comes back from a screen: first Characters is open, then Weapons, then the whole
// menu.
TEST_F(MenuEngineTest, TheTutorialUnlocksTheMenuInThreeStepsAndThenForGood) {
    WriteBootProfile(false);
    LoadMenus();
    const std::string m = "Canvas/MainMenu/";
    EXPECT_TRUE(Pressable(m + "CharactersButton"));
    for (const char* b : {"PlayButton", "WeaponsButton", "SettingsButton", "ExitButton"}) EXPECT_FALSE(Pressable(m + b)) << b;
    EXPECT_TRUE(Shown(m + "CharacterNotify"));
    EXPECT_FALSE(Shown("Canvas/MainMenu/FreeCashButton/NewBadge"));

    ASSERT_TRUE(Click(m + "CharactersButton"));
    Play(9.2);  // the showcase
    ASSERT_TRUE(Click("Canvas/CharacterScreen/BackButton"));
    EXPECT_TRUE(Pressable(m + "WeaponsButton"));
    EXPECT_FALSE(Pressable(m + "CharactersButton"));
    EXPECT_TRUE(Shown(m + "WeaponNotify"));
    EXPECT_FALSE(Shown(m + "CharacterNotify"));

    ASSERT_TRUE(Click(m + "WeaponsButton"));
    ASSERT_TRUE(Click("Canvas/GearScreen/BackButton"));
    for (const char* b : {"PlayButton", "CharactersButton", "WeaponsButton", "SettingsButton"}) EXPECT_TRUE(Pressable(m + b)) << b;
    EXPECT_FALSE(Shown(m + "WeaponNotify"));
    EXPECT_EQ(P::GetTutorials(), P::kYes);

    // Done: the handlers change nothing and start no showcase.
    auto& tour = The<Tutorial>();
    // The number itself does not matter here; it is kept to show that calls made after the end
    // leave it alone.
    const int step = tour.GetStep();
    tour.OnSelectCharacters();
    tour.OnSelectGears();
    tour.Init();
    EXPECT_EQ(tour.GetStep(), step);
    EXPECT_TRUE(Pressable(m + "PlayButton"));
}

// Each step's marker says in a line which button the step wants, and points at it from beside:
// nothing of it frames the button, as the keyboard focus's outline does.
TEST_F(MenuEngineTest, EachTutorialStepSaysWhatItWantsAndItsMarkerFramesNoButton) {
    WriteBootProfile(false);
    LoadMenus();
    const std::string m = "Canvas/MainMenu/";
    // A picture frames the button when it reaches at least as far on all four sides, equal edges
    // included. With a button from 100 to 200 on both axes, a picture from 90 to 210 frames it,
    // while one from 60 to 95 across lies beside it and passes.
    const auto framesNothing = [&](const std::string& marker, const std::string& button) {
        const Rect b = UiRect::ScreenRectOf(Find(m + button));
        for (Image* picture : Find(m + marker).FindAllInChildren<Image>(true)) {
            const Rect r = UiRect::ScreenRectOf(picture->GetSceneObject());
            const bool around = r.min.x <= b.min.x && r.min.y <= b.min.y && r.Max().x >= b.Max().x && r.Max().y >= b.Max().y;
            EXPECT_FALSE(around) << picture->GetSceneObject().GetPath() << " frames " << button;
        }
    };
    struct Step {
        const char* marker;
        const char* button;
        const char* caption;
    };
    // The steps must run in this order: the second marker appears after the first pass has visited
    // the characters and come back.
    for (const Step& step : {Step{"CharacterNotify", "CharactersButton", "Characters"},
                             Step{"WeaponNotify", "WeaponsButton", "Weapons"}}) {
        SCOPED_TRACE(step.marker);
        ASSERT_TRUE(Shown(m + step.marker));
        EXPECT_TRUE(Pressable(m + step.button));
        const std::string line = TextOf(m + step.marker + "/Line");
        EXPECT_NE(line.find(step.caption), std::string::npos) << line;
        EXPECT_TRUE(Shown(m + step.marker + "/Line"));
        EXPECT_FALSE(Shown(m + "Version")) << "the input note under the step's line";
        framesNothing(step.marker, step.button);
        ASSERT_TRUE(Click(m + step.button));
        Play(9.2);  // the character showcase
        const std::string back = std::string(step.button) == "CharactersButton" ? "Canvas/CharacterScreen/BackButton"
                                                                                  : "Canvas/GearScreen/BackButton";
        ASSERT_TRUE(Click(back));
    }
    EXPECT_EQ(P::GetTutorials(), P::kYes);
    EXPECT_TRUE(Shown(m + "Version"));
}

TEST_F(MenuEngineTest, TwoCharacterVisitsBeforeTheNextInitFinishTheTutorial) {
    WriteBootProfile(false);
    LoadMenus();
    auto& tour = The<Tutorial>();
    // The handler moves the step on at each call without asking which visit came before, so two
    // calls reach step 2 with no gear visit at all.
    tour.OnSelectCharacters();
    tour.OnSelectCharacters();
    EXPECT_EQ(tour.GetStep(), 2);
    // Init takes step 2 as the end: it stores the tutorial as done and unlocks the menu.
    tour.Init();
    EXPECT_EQ(P::GetTutorials(), P::kYes);
    EXPECT_TRUE(Pressable("Canvas/MainMenu/PlayButton"));
}

TEST_F(MenuEngineTest, TheCoinCounterCountsUpInTwentiesAndStopsAtTheTotal) {
    SceneObject* level = GetWorld().CreateObject("LevelController");
    // Hidden until its cash fields are set, so the controller does not start with unset figures.
    level->SetShown(false);
    auto* controller = level->AddComponent<GameStateManager>();
    // The counter's goal is the sum of both fields: 90 + 10 = 100.
    controller->levelCash = 90;
    controller->cashForCurrentLevel = 10;
    level->SetShown(true);
    SceneObject* label = GetWorld().CreateObject("Count");
    auto* shown = label->AddComponent<Text>();
    auto* counter = label->AddComponent<CoinCounter>();
    counter->iterationText.Reset(shown);
    std::vector<std::string> seen;
    // The first frame shows 0 and the sixth reaches 100; the two frames after that prove that the
    // count stays there.
    for (int i = 0; i < 8; ++i) {
        engine.Frame(0.01);
        seen.push_back(shown->text);
    }
    EXPECT_EQ(counter->coinCount, 100);
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "20", "40", "60", "80", "100", "100", "100"}));
}

TEST_F(MenuEngineTest, SetFasleOnAHiddenObjectKeepsItHiddenAndStillClicks) {
    WriteBootProfile();
    LoadMenus();
    SceneObject* holder = GetWorld().CreateObject("Switches");
    auto* switches = holder->AddComponent<OnOffManager>();
    switches->buttonAudioSource.Reset(Find("MenuAudio/ButtonAudio").GetComponent<AudioSource>());
    // This panel is already hidden, so the call below changes no state and the click is its one
    // visible effect.
    SceneObject& hidden = Find("Canvas/PrivacyPanel");
    const int clicks = Played("click");
    switches->SetFasle(&hidden);
    EXPECT_FALSE(hidden.IsActiveFlag());
    EXPECT_EQ(Played("click"), clicks + 1);
    switches->SetShown(&hidden);
    EXPECT_TRUE(hidden.IsActiveFlag());
}

TEST_F(MenuEngineTest, BlinkSwitchesItsImageEveryIntervalAfterItsDelayAndRestsWhenHidden) {
    SceneObject* marker = GetWorld().CreateObject("Marker");
    // Its delay must count from the moment it is shown with its fields set, so it is built hidden.
    marker->SetShown(false);
    auto* picture = marker->AddComponent<Image>();
    auto* blink = marker->AddComponent<Blink>();
    blink->image.Reset(picture);
    blink->interval = 0.5f;
    blink->startDelay = 1.0f;
    marker->SetShown(true);
    std::vector<bool> lit;
    for (int i = 0; i < 6; ++i) {
        Play(0.5);
        lit.push_back(picture->IsEnabled());
    }
    // 0.5 s: still waiting; 1.5 s: first switch off; then every half second.
    EXPECT_EQ(lit, (std::vector<bool>{true, true, false, true, false, true}));
    // The seventh half second, at 3.5 s, turns the image off. Hiding the marker at this point
    // shows that the image is switched back on, ready for the next showing.
    Play(0.5);
    marker->SetShown(false);
    EXPECT_TRUE(picture->IsEnabled());
}

TEST_F(MenuEngineTest, OnlyTheFirstGameServicesHolderLives) {
    WriteBootProfile();
    LoadMenus();
    PlayServices* first = PlayServices::instance.Get();
    ASSERT_NE(first, nullptr);
    LoadMenus();  // the menu scene again brings a second holder
    // Gives the surplus holder time to go before the holders are counted.
    Frames(2);
    EXPECT_EQ(PlayServices::instance.Get(), first);
    EXPECT_EQ(GetWorld().FindAll<PlayServices>().size(), 1u);
}

}  // namespace
}  // namespace cw::test
