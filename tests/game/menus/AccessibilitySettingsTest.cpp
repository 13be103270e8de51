// The accessibility page of the settings: reached from the settings panel, every button steps
// its setting, stores it and shows it; a fresh profile shows the defaults; what was set is there
// again after a restart, and the text size reaches the UI at once and at the next boot.
#include "game/menus/AccessibilitySettings.h"
#include "game/profile/AccessibilityPrefs.h"

#include "engine/store/ProfileStore.h"
#include "tests/game/menus/MenuTestEngine.h"

namespace cw::test {
namespace {

using A = AccessibilityPrefs;
const std::string kPage = "Canvas/AccessibilitySettingsPanel/Panel/";

class AccessibilityPageTest : public MenuEngineTest {
protected:
    void OpenPage() {
        WriteBootProfile();
        LoadMenus();
        ASSERT_TRUE(Click("Canvas/MainMenu/SettingsButton"));
        Frames(1);
        ASSERT_TRUE(Click("Canvas/SettingsPanel/Panel/AccessibilityButton"));
        Frames(1);
        ASSERT_TRUE(Shown("Canvas/AccessibilitySettingsPanel"));
        ASSERT_FALSE(Shown("Canvas/SettingsPanel")) << "the page takes the settings' place";
    }
    std::string Value(const std::string& row) { return TextOf(kPage + row + "Button/Value"); }
};

TEST_F(AccessibilityPageTest, AFreshProfileShowsEveryDefaultAndStoresNothing) {
    OpenPage();
    EXPECT_EQ(Value("TextSize"), "Normal");
    EXPECT_EQ(Value("ReticleColour"), "Black");
    EXPECT_EQ(Value("ReticleSize"), "Normal");
    EXPECT_EQ(Value("Captions"), "Off");
    EXPECT_EQ(Value("ReducedMotion"), "Off");
    for (const std::string& key : {A::TextSizePref, A::ReticleColourPref, A::ReticleSizePref, A::CaptionsPref,
                                   A::ReducedMotionPref})
        EXPECT_FALSE(ProfileStore::HasKey(key)) << key;
    EXPECT_FLOAT_EQ(UiSystem::GetTextScale(), 1.0f);
}

TEST_F(AccessibilityPageTest, EachButtonStepsItsSettingStoresItAndWrapsAround) {
    OpenPage();
    struct Row {
        const char* name;
        std::vector<std::string> shown;  // after each click
    };
    const Row rows[] = {
        {"TextSize", {"Large", "Largest", "Normal"}},
        {"ReticleColour", {"White", "Red", "Green", "Yellow", "Black"}},
        {"ReticleSize", {"Large", "Largest", "Normal"}},
        {"Captions", {"On", "Off"}},
        {"ReducedMotion", {"On", "Off"}},
    };
    for (const Row& row : rows)
        for (const std::string& expected : row.shown) {
            ASSERT_TRUE(Click(kPage + row.name + "Button")) << row.name;
            EXPECT_EQ(Value(row.name), expected) << row.name;
        }
    // Each one a second time lands on its second value, stored as such.
    for (const Row& row : rows) ASSERT_TRUE(Click(kPage + std::string(row.name) + "Button"));
    EXPECT_EQ(A::GetTextSize(), 1);
    EXPECT_FLOAT_EQ(UiSystem::GetTextScale(), 1.25f);
    EXPECT_EQ(A::GetReticleColour(), 1);
    EXPECT_EQ(A::GetReticleSize(), 1);
    EXPECT_TRUE(A::GetCaptions());
    EXPECT_EQ(ProfileStore::GetInt(A::CaptionsPref), PlayerPrefsManager::kYes);
    EXPECT_TRUE(A::GetReducedMotion());
    EXPECT_GT(Played("click"), 0);
}

TEST_F(AccessibilityPageTest, CloseAndEscapeGoBackToTheSettings) {
    OpenPage();
    ASSERT_TRUE(Click(kPage + "CloseButton"));
    Frames(1);
    EXPECT_FALSE(Shown("Canvas/AccessibilitySettingsPanel"));
    EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
    ASSERT_TRUE(Click("Canvas/SettingsPanel/Panel/AccessibilityButton"));
    Frames(1);
    // The keyboard starts on the first setting; Return steps it, Escape closes the page.
    EXPECT_EQ(UiSystem::GetFocused(), Find(kPage + "TextSizeButton").GetComponent<Button>());
    ASSERT_TRUE(UiSystem::ActivateFocused());
    EXPECT_EQ(Value("TextSize"), "Large");
    ASSERT_TRUE(UiSystem::Back());
    Frames(1);
    EXPECT_FALSE(Shown("Canvas/AccessibilitySettingsPanel"));
    EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
}

TEST(AccessibilityPrefsTest, OutOfRangeEntriesReadAsTheDefault) {
    TempDir dir;
    EngineOptions o;
    o.dataDir = dir.path.string();
    o.echoLog = false;
    Engine engine(o);
    for (int bad : {-1, 3, 99}) {
        ProfileStore::SetInt(A::TextSizePref, bad);
        ProfileStore::SetInt(A::ReticleSizePref, bad);
        ProfileStore::SetInt(A::ReticleColourPref, bad + 4);  // 3, 7, 103: only 3 is a colour
        ProfileStore::SetInt(A::CaptionsPref, bad);
        EXPECT_EQ(A::GetTextSize(), 0) << bad;
        EXPECT_EQ(A::GetReticleSize(), 0) << bad;
        EXPECT_EQ(A::GetReticleColour(), bad == -1 ? 3 : 0) << bad;
        EXPECT_EQ(A::GetCaptions(), bad == 3) << bad;
    }
}

TEST(AccessibilityPrefsTest, WhatWasSetIsThereAfterARestartAndTheBootAppliesTheTextSize) {
    TempDir dir;
    EngineOptions o;
    o.dataDir = dir.path.string();
    o.echoLog = false;
    {
        Engine engine(o);
        PlayerPrefsManager::SetFirstRun(PlayerPrefsManager::kYes);  // not a first start: the boot keeps the profile
        A::SetTextSize(2);
        A::SetReticleColour(4);
        A::SetReticleSize(2);
        A::SetCaptions(true);
        A::SetReducedMotion(true);
    }
    Engine engine(o);
    EXPECT_FLOAT_EQ(UiSystem::GetTextScale(), 1.0f);  // a fresh world, before the boot scene
    EXPECT_EQ(A::GetTextSize(), 2);
    EXPECT_EQ(A::GetReticleColour(), 4);
    EXPECT_EQ(A::GetReticleSize(), 2);
    EXPECT_TRUE(A::GetCaptions());
    EXPECT_TRUE(A::GetReducedMotion());
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Boot", &error)) << error;
    engine.Frame(0.01);
    EXPECT_FLOAT_EQ(UiSystem::GetTextScale(), 1.5f);
}

}  // namespace
}  // namespace cw::test
