// The main menu as a player meets it in the menu scene: where it opens, the top bar, the name
// dialog and its empty name, the links and what they put into their addresses.
#include "game/menus/MainMenu.h"
#include "game/profile/StoreLinks.h"

#include "tests/game/menus/MenuTestEngine.h"

namespace cw::test {
namespace {

using P = PlayerPrefsManager;

// Exercises the main menu and the dialogs around it, by clicking objects in the loaded scene and
// by calling the menu's methods directly. Most tests write the boot profile, change what they need
// in it and only then load the menus, because the menu decides on loading what to show. Results
// are read back from the shown objects, the stored profile and the platform's record of opened
// addresses and vibrations. Later tests cover going back from each screen, the rating prompt,
// built by hand in the scene's world, and the privacy text.
TEST_F(MenuEngineTest, AFreshProfileOpensOnTheMainScreenWithAgentAndTheStartingCash) {
    WriteBootProfile();
    LoadMenus();
    EXPECT_TRUE(Shown("Canvas/MainMenu"));
    EXPECT_FALSE(Shown("Canvas/LevelSelection"));
    EXPECT_FALSE(Shown("Canvas/NameDialog"));
    EXPECT_EQ(TextOf("Canvas/TopBar/NameButton/NameText"), "Agent");
    EXPECT_EQ(TextOf("Canvas/TopBar/Cash/CashText"), "100");
}

// The flag is set before loading and is back at 0 afterwards: it is used up by one opening, which
// is why the main screen stays on the return below.
TEST_F(MenuEngineTest, ComingBackFromALevelForTheListOpensLevelSelectionOnce) {
    WriteBootProfile();
    P::SetNext(P::kYes);
    LoadMenus();
    EXPECT_FALSE(Shown("Canvas/MainMenu"));
    EXPECT_TRUE(Shown("Canvas/LevelSelection"));
    EXPECT_EQ(P::GetNext(), 0);
    // Back to the main menu and on again: the main screen now stays.
    ASSERT_TRUE(Click("Canvas/LevelSelection/DifficultyScreen/BackButton"));
    EXPECT_TRUE(Shown("Canvas/MainMenu"));
    EXPECT_FALSE(Shown("Canvas/LevelSelection"));
}

TEST_F(MenuEngineTest, ANameNotSetOpensTheDialogOnEveryShowingOfTheMainMenu) {
    WriteBootProfile();
    P::SetIsPlayerNameSet(0);
    LoadMenus();
    EXPECT_TRUE(Shown("Canvas/NameDialog"));
    // The dialog is hidden by hand first, so that finding it shown at the end proves that showing
    // the main menu again opened it.
    Find("Canvas/NameDialog").SetShown(false);
    Find("Canvas/MainMenu").SetShown(false);
    Find("Canvas/MainMenu").SetShown(true);
    EXPECT_TRUE(Shown("Canvas/NameDialog"));
}

TEST_F(MenuEngineTest, TheNameDialogTypesItsPromptThenTakesOnlyANonEmptyName) {
    WriteBootProfile();
    LoadMenus();
    const std::string d = "Canvas/NameDialog/Panel/";
    ASSERT_TRUE(Click("Canvas/TopBar/NameButton"));
    // The input and the button stay hidden while the prompt is being typed. They are there after
    // 2.05 seconds, and the whole prompt is checked at 4.05.
    EXPECT_FALSE(Shown(d + "NameInput"));
    EXPECT_FALSE(Shown(d + "OkButton"));
    EXPECT_EQ(TextOf(d + "NameInput/Placeholder"), "Agent");
    Play(2.05);
    EXPECT_TRUE(Shown(d + "NameInput"));
    EXPECT_TRUE(Shown(d + "OkButton"));
    Play(2.0);
    EXPECT_EQ(TextOf(d + "Prompt"), "Enter your name......!");

    // Nothing has been typed yet. The placeholder reads Agent but does not count as input, so the
    // press is refused: one vibration, the notice shown, the stored name unchanged and the dialog
    // still open.
    ASSERT_TRUE(Click(d + "OkButton"));
    EXPECT_EQ(Platform::GetVibrationCount(), 1);
    EXPECT_TRUE(Shown(d + "Required"));
    EXPECT_EQ(P::GetPlayerName(), "Agent");
    EXPECT_TRUE(Shown("Canvas/NameDialog"));

    std::string why;
    ASSERT_TRUE(UiSystem::TypeInto(Find(d + "NameInput"), " Bo ", &why)) << why;
    ASSERT_TRUE(Click(d + "OkButton"));
    EXPECT_EQ(P::GetPlayerName(), " Bo ");  // kept as typed, spaces and all
    EXPECT_EQ(P::GetIsPlayerNameSet(), P::kYes);
    EXPECT_FALSE(Shown("Canvas/NameDialog"));
    // The notice left by the refused press must be gone once a name is accepted.
    EXPECT_FALSE(Shown(d + "Required"));
    EXPECT_EQ(TextOf("Canvas/TopBar/NameButton/NameText"), " Bo ");
}

// Reads each object's own active flag, not whether it is visible on screen. The panel starts
// hidden, so the first toggle turns it on.
TEST_F(MenuEngineTest, ToggleObjectTwiceLeavesTheObjectAsItWas) {
    WriteBootProfile();
    LoadMenus();
    auto& menu = The<MainMenu>();
    SceneObject& settings = Find("Canvas/SettingsPanel");
    menu.ToggleObject(&settings);
    EXPECT_TRUE(settings.IsActiveFlag());
    menu.ToggleObject(&settings);
    EXPECT_FALSE(settings.IsActiveFlag());
}

TEST_F(MenuEngineTest, TheLinksOpenTheStoreAndSocialPagesWithTheirValuesEncoded) {
    WriteBootProfile();
    LoadMenus();
    auto& menu = The<MainMenu>();
    // Set before the calls, because the rating link carries this identifier.
    Platform::SetApplicationIdentifier("com.crosswind.sniper");
    // Clicks are counted from here, so sounds played earlier do not enter. Each of the five calls
    // below must add exactly one.
    const int clicksBefore = Played("click");
    menu.RateUs();
    menu.MoreGames();
    menu.FaceBook();
    // A value holding the characters that shape an address stays inside the query's value.
    menu.Promotion("com.other&id=evil#top /x?y");
    menu.OpenURL("https://example.com/page");
    const std::vector<std::string> opened = Platform::GetOpenedUrls();
    // Has to be fatal, since the lines below index the list. The addresses stand in the order of
    // the calls.
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0], "https://play.example.com/store/apps/details?id=com.crosswind.sniper");
    EXPECT_EQ(opened[1], "https://play.example.com/store/apps/dev?id=Crosswind%20Games");
    EXPECT_EQ(opened[2], menu.facebookAddress);
    // Only the value is encoded: & becomes %26, = becomes %3D and # becomes %23. Left as they are,
    // & would start a second parameter and # would cut the query short.
    EXPECT_EQ(opened[3], "https://play.example.com/store/apps/details?id=com.other%26id%3Devil%23top%20%2Fx%3Fy");
    EXPECT_EQ(opened[4], "https://example.com/page");
    EXPECT_EQ(Played("click") - clicksBefore, 5);
}

TEST(StoreLinks, EncodesEveryByteOutsideTheUnreservedSet) {
    EXPECT_EQ(StoreLinks::EncodeQueryValue("a-Z_0.9~"), "a-Z_0.9~");
    EXPECT_EQ(StoreLinks::EncodeQueryValue("a b+c/d?e=f&g#h%"), "a%20b%2Bc%2Fd%3Fe%3Df%26g%23h%25");
    // Encoding goes byte by byte with upper-case hex digits: an accented e in UTF-8 is two bytes
    // and gives two escapes, and the newline keeps its leading zero as %0A.
    EXPECT_EQ(StoreLinks::EncodeQueryValue("\xC3\xA9\n"), "%C3%A9%0A");
    // Both trailing slashes of the base are dropped before the path is added, so no double slash
    // is left in the result.
    EXPECT_EQ(StoreLinks::DetailsPage("https://store.test//", "x"), "https://store.test/store/apps/details?id=x");
}

}  // namespace
}  // namespace cw::test

namespace cw::test {
namespace {

// Escape (UiSystem::Back) presses the back or close button of whatever is on top.
TEST_F(MenuEngineTest, GoingBackLeavesEveryScreenAndDialogTheWayItsBackButtonDoes) {
    WriteBootProfile();
    LoadMenus();
    struct Step {
        const char* open;  // a button to press first
        const char* shown;  // what it opened
    };
    // Each step begins with a button reached from the main menu, so a screen that failed to go
    // back would also upset the steps after it.
    for (const Step& s : {Step{"Canvas/MainMenu/SettingsButton", "Canvas/SettingsPanel"},
                          Step{"Canvas/MainMenu/FreeCashButton", "Canvas/MenuCashDialog"},
                          Step{"Canvas/MainMenu/PrivacyButton", "Canvas/PrivacyPanel"},
                          Step{"Canvas/MainMenu/WeaponsButton", "Canvas/GearScreen"},
                          Step{"Canvas/MainMenu/CharactersButton", "Canvas/CharacterScreen"},
                          Step{"Canvas/MainMenu/PlayButton", "Canvas/LevelSelection"},
                          Step{"Canvas/TopBar/NameButton", "Canvas/NameDialog"}}) {
        SCOPED_TRACE(s.open);
        engine.Frame(0.01);
        ASSERT_TRUE(Click(s.open));
        engine.Frame(0.01);
        ASSERT_TRUE(Shown(s.shown));
        // The return value tells that there was something to go back from; the checks after the
        // next frame tell that it was the right thing.
        EXPECT_TRUE(UiSystem::Back());
        engine.Frame(0.01);
        EXPECT_FALSE(Shown(s.shown));
        EXPECT_TRUE(Shown("Canvas/MainMenu"));
    }
    // The level grid goes back to the difficulty choice first.
    ASSERT_TRUE(Click("Canvas/MainMenu/PlayButton"));
    // Two levels deep: the first way back returns to the difficulty choice, and only the second
    // reaches the main menu.
    ASSERT_TRUE(Click("Canvas/LevelSelection/DifficultyScreen/EasyButton"));
    EXPECT_TRUE(UiSystem::Back());
    EXPECT_TRUE(Shown("Canvas/LevelSelection/DifficultyScreen"));
    EXPECT_TRUE(UiSystem::Back());
    EXPECT_TRUE(Shown("Canvas/MainMenu"));
}

}  // namespace
}  // namespace cw::test

#include "game/menus/PrivacyPolicy.h"
#include "game/menus/RateUs.h"

namespace cw::test {
namespace {

// The rating prompt as the level outcome shows it: its first page on every showing; rating
// opens this game's store page once and closes the prompt; "later" only marks it answered.
TEST_F(MenuEngineTest, TheRatingPromptOpensOnItsFirstPageAndIsAnsweredForGood) {
    LoadMenus();
    World& world = GetWorld();
    SceneObject* prompt = world.CreateObject("RatePrompt");
    // Hidden before the component is added and its pages are set, so the showing further down is
    // the first one with everything in place.
    prompt->SetShown(false);
    SceneObject* like = world.CreateObject("Like", prompt);
    SceneObject* rate = world.CreateObject("Rate", prompt);
    auto* rating = prompt->AddComponent<RateUs>();
    rating->likeScreen.Reset(like);
    rating->rateScreen.Reset(rate);
    // Starts the first page in the wrong state on purpose: finding it active after the prompt is
    // shown proves that the showing turned it on.
    like->SetShown(false);
    prompt->SetShown(true);
    EXPECT_TRUE(like->IsActiveFlag());
    EXPECT_FALSE(rate->IsActiveFlag());

    rating->SetRatePref();
    EXPECT_EQ(P::GetRateGame(), P::kYes);
    EXPECT_TRUE(Platform::GetOpenedUrls().empty());
    // Cleared again so that the yes found after the rating button can only come from that button,
    // not from the earlier answer.
    P::SetRateGame(0);
    Platform::SetApplicationIdentifier("com.crosswind.sniper");
    rating->RateUsButton();
    EXPECT_EQ(P::GetRateGame(), P::kYes);
    ASSERT_EQ(Platform::GetOpenedUrls().size(), 1u);
    EXPECT_EQ(Platform::GetOpenedUrls()[0], "https://play.example.com/store/apps/details?id=com.crosswind.sniper");
    EXPECT_FALSE(prompt->IsActiveFlag());
}

TEST_F(MenuEngineTest, ThePrivacyPanelShowsTheAgreementText) {
    WriteBootProfile();
    LoadMenus();
    ASSERT_TRUE(Click("Canvas/MainMenu/PrivacyButton"));
    EXPECT_EQ(TextOf("Canvas/PrivacyPanel/Panel/Body"), The<PrivacyPolicy>().AgrementText);
    // Needed beside the comparison above, which two empty texts would also pass.
    EXPECT_FALSE(The<PrivacyPolicy>().AgrementText.empty());
}

}  // namespace
}  // namespace cw::test
