// The settings panel's "Kill cam" switch: on for a profile that never chose, the stored choice
// shown each time the panel opens, and a flip stored at once.
#include "engine/store/ProfileStore.h"
#include "engine/ui/Toggle.h"
#include "game/profile/KillCamSetting.h"
#include "tests/game/menus/MenuTestEngine.h"

namespace cw::test {
namespace {

const std::string kSwitch = "Canvas/SettingsPanel/Panel/KillCamToggle";

TEST_F(MenuEngineTest, TheKillCamSwitchShowsTheStoredSettingWhenThePanelOpensAndStoresAFlip) {
    WriteBootProfile();
    LoadMenus();
    ASSERT_TRUE(Click("Canvas/MainMenu/SettingsButton"));
    EXPECT_EQ(TextOf("Canvas/SettingsPanel/Panel/KillCamToggleCaption"), "Kill cam");
    EXPECT_TRUE(Find(kSwitch).GetComponent<Toggle>()->on) << "on for a profile that never chose";
    EXPECT_TRUE(Shown(kSwitch + "/KillCamOn"));
    EXPECT_FALSE(Shown(kSwitch + "/KillCamOff"));
    EXPECT_FALSE(ProfileStore::HasKey(KillCamSetting::KillCamPref)) << "showing it stores nothing";

    const int clicks = Played("click");
    ASSERT_TRUE(Click(kSwitch));
    EXPECT_EQ(ProfileStore::GetInt(KillCamSetting::KillCamPref), 0);
    EXPECT_FALSE(KillCamSetting::IsOn());
    EXPECT_TRUE(Shown(kSwitch + "/KillCamOff"));
    EXPECT_FALSE(Shown(kSwitch + "/KillCamOn"));
    EXPECT_EQ(Played("click"), clicks + 1);

    // Whatever was stored since, the panel shows it when it opens again.
    for (const bool stored : {true, false}) {
        ASSERT_TRUE(Click("Canvas/SettingsPanel/Panel/CloseButton"));
        KillCamSetting::SetOn(stored);
        ASSERT_TRUE(Click("Canvas/MainMenu/SettingsButton"));
        EXPECT_EQ(Find(kSwitch).GetComponent<Toggle>()->on, stored);
        EXPECT_EQ(Shown(kSwitch + "/KillCamOn"), stored);
        EXPECT_EQ(Shown(kSwitch + "/KillCamOff"), !stored);
    }
    ASSERT_TRUE(Click(kSwitch));
    EXPECT_EQ(ProfileStore::GetInt(KillCamSetting::KillCamPref), PlayerPrefsManager::kYes);
}

}  // namespace
}  // namespace cw::test
