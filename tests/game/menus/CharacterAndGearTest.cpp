// The character and gear screens: opening, buying at exact cash and with too little, choosing,
// the character-4 rule, stat bars, the showcase, the orbit camera, the gun arrow, the scopes'
// magnifications and the mark on the gun in use.
#include "game/menus/CharacterSelection.h"
#include "game/menus/DragMouseOrbit.h"
#include "game/menus/GearSelection.h"
#include "game/menus/Gun.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/scene/Assets.h"
#include "tests/game/menus/MenuTestEngine.h"

namespace cw::test {
namespace {

using P = PlayerPrefsManager;
const std::string kChars = "Canvas/CharacterScreen/";

class CharacterScreenTest : public MenuEngineTest {
protected:
    // Throws where a test would use ASSERT_TRUE, because gtest's fatal assertions work only in
    // functions returning void and this one returns a reference. The frame after the click lets
    // the screen start before a test looks at it.
    CharacterSelection& Open() {
        LoadMenus();
        if (!Click("Canvas/MainMenu/CharactersButton")) throw std::runtime_error("the character button did not react");
        engine.Frame(0.01);
        return The<CharacterSelection>();
    }
    // The order is accuracy, health, damage, armour. Expected lists in the tests must follow it.
    std::vector<float> Bars() {
        auto& s = The<CharacterSelection>();
        return {s.accuracySlider->GetFillAmount(), s.HealthSlider->GetFillAmount(), s.damageSlider->GetFillAmount(),
                s.armorSlider->GetFillAmount()};
    }
    // Gives the index of the character active in the scene, or -1 when there is none. It also
    // fails the test if a second one is active, so each call checks that just one is on show.
    int ShownCharacter() {
        auto& s = The<CharacterSelection>();
        int shown = -1;
        for (std::size_t i = 0; i < s.characters.size(); ++i)
            if (s.characters[i]->IsActiveInScene()) {
                EXPECT_EQ(shown, -1) << "two characters on show";
                shown = int(i);
            }
        return shown;
    }
};

TEST_F(CharacterScreenTest, OpeningShowsTheChosenCharacterWithItsNamePriceStatsAndLock) {
    WriteBootProfile();
    // Character 2 is chosen but was never unlocked. Choice and ownership are stored apart, so the
    // screen opens on it and still shows the lock, the price and the buy button.
    P::SetCurrentlySelectedCharacter(2);
    auto& screen = Open();
    ASSERT_GE(screen.characters.size(), 6u);
    EXPECT_EQ(ShownCharacter(), 2);
    EXPECT_TRUE(Shown(kChars + "NamePlate/Name2"));
    EXPECT_EQ(TextOf(kChars + "InfoPanel/PriceBox/PriceText"), "2500");
    EXPECT_EQ(Bars(), (std::vector<float>{0.7f, 0.8f, 0.8f, 0.75f}));
    EXPECT_TRUE(Shown(kChars + "InfoPanel/LockImage"));
    EXPECT_TRUE(Shown(kChars + "BuyButton"));
    EXPECT_FALSE(Shown(kChars + "SelectButton"));
    EXPECT_TRUE(Shown(kChars + "InfoPanel/RotHand"));
    ASSERT_NE(screen.GetCamera(), nullptr);
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
}

TEST_F(CharacterScreenTest, AFreshProfileOwnsCharactersZeroAndFour) {
    WriteBootProfile();
    auto& screen = Open();
    for (int i = 0; i < 6; ++i) {
        // Select is offered for an owned character, and Buy with its price for the others, never
        // both. Walking all six indexes checks both sides of the rule.
        screen.SelectCharacterByIndex(i);
        const bool owned = i == 0 || i == 4;
        EXPECT_EQ(Shown(kChars + "SelectButton"), owned) << i;
        EXPECT_EQ(Shown(kChars + "BuyButton"), !owned) << i;
        EXPECT_EQ(Shown(kChars + "InfoPanel/PriceBox"), !owned) << i;
    }
}

TEST_F(CharacterScreenTest, NextAndPreviousStopAtTheEndsButStillClickAndRenewTheCamera) {
    WriteBootProfile();
    auto& screen = Open();
    const SceneObject* firstCamera = screen.GetCamera();
    const int clicks = Played("click");
    ASSERT_TRUE(Click(kChars + "PreviousButton"));
    EXPECT_EQ(screen.GetCurrentCharacterIndex(), 0);
    EXPECT_EQ(Played("click"), clicks + 1);
    // The pointers are only compared, and the earlier camera is not used again. Even a step that
    // leaves the index at 0 must put a new camera in place.
    EXPECT_NE(screen.GetCamera(), firstCamera);
    // Index 5 is the upper end, so a further step must neither wrap round to 0 nor hide the
    // character on show.
    screen.SelectCharacterByIndex(5);
    screen.NextCharacter();
    EXPECT_EQ(screen.GetCurrentCharacterIndex(), 5);
    EXPECT_EQ(ShownCharacter(), 5);
}

TEST_F(CharacterScreenTest, BuyingNeedsThePriceAndLeavesTheChoiceAlone) {
    WriteBootProfile();
    // SetCash adds to the balance and does not replace it: the boot profile's 100 plus 1000 gives
    // 1100, which is 100 short of the price.
    P::SetCash(1000);  // 1100 against a price of 1200
    auto& screen = Open();
    screen.SelectCharacterByIndex(1);
    ASSERT_TRUE(Click(kChars + "BuyButton"));
    EXPECT_TRUE(Shown("Canvas/NeedCashDialog"));
    EXPECT_EQ(Platform::GetVibrationCount(), 1);
    EXPECT_NE(P::GetUnlockCharacter(1), P::kYes);
    EXPECT_EQ(P::GetCash(), 1100);

    Find("Canvas/NeedCashDialog").SetShown(false);
    // The refused purchase took nothing, so 1100 + 100 = 1200. Paying the exact price must succeed
    // and leave 0, which catches a comparison that asks for more than the price.
    P::SetCash(100);  // 1200 exactly
    ASSERT_TRUE(Click(kChars + "BuyButton"));
    EXPECT_EQ(P::GetUnlockCharacter(1), P::kYes);
    EXPECT_EQ(P::GetCash(), 0);
    EXPECT_TRUE(Shown(kChars + "SelectButton"));
    EXPECT_EQ(TextOf("Canvas/TopBar/Cash/CashText"), "0");
    // Buying only unlocks. Character 0 stays in use until the select button is pressed.
    EXPECT_EQ(P::GetCurrentlySelectedCharacter(), 0);
}

TEST_F(CharacterScreenTest, CharacterFourWaitsForTenLevelsOfStoryOne) {
    // The two sides of the limit: 9 is refused and 10 accepted. The profile is written again on
    // each pass, so the second does not inherit anything from the first.
    for (const int level : {9, 10}) {
        SCOPED_TRACE(level);
        WriteBootProfile();
        P::SetCurrentLevelOfStoryOne(level);
        auto& screen = Open();
        screen.SelectCharacterByIndex(4);
        // The select button is there because a fresh profile owns character 4. The level rule is a
        // separate check made on the press, and a refusal leaves the screen open and the choice at
        // 0.
        ASSERT_TRUE(Click(kChars + "SelectButton"));
        if (level == 9) {
            EXPECT_TRUE(Shown("Canvas/InfoDialoge/Menu"));
            EXPECT_EQ(TextOf("Canvas/InfoDialoge/Menu/Panel/Message"),
                      "You need to Play 10 levels of Story 1 to play with this character.");
            EXPECT_TRUE(Shown("Canvas/CharacterScreen"));
            EXPECT_EQ(P::GetCurrentlySelectedCharacter(), 0);
        } else {
            EXPECT_EQ(P::GetCurrentlySelectedCharacter(), 4);
            EXPECT_FALSE(Shown("Canvas/CharacterScreen"));
            EXPECT_TRUE(Shown("Canvas/MainMenu"));
        }
    }
}

TEST_F(CharacterScreenTest, CharactersPastTheTableKeepTheBarsOfTheOneBefore) {
    WriteBootProfile();
    auto& screen = Open();
    // The order of the calls matters. Character 3 sets the bars, and 4 and 5 leave them as they
    // find them, so arriving at 4 from another character would show that one's values.
    screen.SelectCharacterByIndex(3);
    const std::vector<float> three = Bars();
    screen.SelectCharacterByIndex(4);
    EXPECT_EQ(Bars(), three);
    screen.SelectCharacterByIndex(5);
    EXPECT_EQ(Bars(), three);
}

TEST_F(CharacterScreenTest, TheShowcaseWalksEveryCharacterThenGivesTheButtonsBack) {
    // Passing false leaves the tutorial still to be done, unlike the plain call in the other
    // tests, and that is what sets the showcase off when the screen opens.
    WriteBootProfile(false);
    P::SetCurrentlySelectedCharacter(0);
    auto& screen = Open();  // the tutorial's first step starts the showcase
    EXPECT_TRUE(Shown(kChars + "TutorialGuide"));
    EXPECT_FALSE(Pressable(kChars + "BackButton"));
    // Reads the flag straight from the component, since character 0 is owned and its buy button is
    // hidden. A visibility check could not tell a locked button from a hidden one.
    EXPECT_FALSE(Find(kChars + "BuyButton").GetComponent<Button>()->interactable);
    // Each character has 1.5 s: index 0 is checked at 0 s, index 1 at 1.5 s and index 5 at 7.5 s.
    // The last Play brings the clock to 9 s, and the single frame after the loop carries it past
    // the end.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ShownCharacter(), i) << "at " << 1.5 * i << " s";
        Play(1.5);
    }
    engine.Frame(0.01);
    EXPECT_EQ(ShownCharacter(), 0);
    EXPECT_FALSE(Shown(kChars + "TutorialGuide"));
    EXPECT_TRUE(Pressable(kChars + "BackButton"));
    EXPECT_TRUE(Find(kChars + "BuyButton").GetComponent<Button>()->interactable);
    EXPECT_EQ(P::GetCurrentlySelectedCharacter(), 0);
    (void)screen;
}

TEST(DragMouseOrbit, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // One turn at most is added or taken off before clamping: -370 + 360 = -10 and 370 - 360 = 10,
    // but -725 + 360 = -365 and stays there. That case uses limits of ±1000 so that the clamp
    // cannot hide the missing second turn. 100 and -30 need no wrap and stop at 80 and -20.
    for (const Case& c : {Case{30, -20, 80, 30}, Case{100, -20, 80, 80}, Case{-370, -20, 80, -10},
                          Case{370, -20, 80, 10}, Case{-725, -1000, 1000, -365}, Case{-30, -20, 80, -20}})
        EXPECT_FLOAT_EQ(DragMouseOrbit::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(CharacterScreenTest, AColliderBetweenTargetAndCameraShortensTheDistanceByTheHitDistance) {
    WriteBootProfile();
    auto& screen = Open();
    auto* orbit = screen.GetCamera()->GetComponent<DragMouseOrbit>();
    ASSERT_NE(orbit, nullptr);
    // Lets the orbit settle for a frame, so the distance and the camera position read below belong
    // together.
    engine.Frame(0.01);
    const float before = orbit->distance;
    const glm::vec3 target = orbit->targetToLook->GetTransform().GetPosition();
    const glm::vec3 eye = screen.GetCamera()->GetTransform().GetPosition();
    // A thin wall half way from the target to the camera.
    SceneObject* wall = GetWorld().CreateObject("Wall");
    wall->GetTransform().SetPosition((target + eye) * 0.5f);
    // Turned with the camera, the wall's thin side lies along the line of sight. The ray then
    // meets its face square on, 0.05 (half of the 0.1 thickness) before the centre.
    wall->GetTransform().SetRotation(screen.GetCamera()->GetTransform().GetRotation());
    wall->AddComponent<BoxCollider>()->size = glm::vec3(3.0f, 3.0f, 0.1f);
    engine.Frame(0.01);
    // The hit distance is taken off the old distance. With a distance of 4 the face would be hit
    // at 2 - 0.05 = 1.95, and the new distance would be 4 - 1.95 = 2.05.
    EXPECT_NEAR(orbit->distance, before - (before * 0.5f - 0.05f), 0.05f);
}

// --- the gear screen ----------------------------------------------------------------------------

class GearScreenTest : public MenuEngineTest {
protected:
    const std::string kGuns = "Canvas/GearScreen/Guns/Gun";
    void OpenFromMainMenu() {
        LoadMenus();
        ASSERT_TRUE(Click("Canvas/MainMenu/WeaponsButton"));
        ASSERT_TRUE(Shown("Canvas/GearScreen"));
    }
};

TEST_F(GearScreenTest, AFreshProfileOwnsGunZeroAndPricesTheOthersFromGameData) {
    WriteBootProfile();
    OpenFromMainMenu();
    // Each entry shows its gun's name and price from the gun table.
    const Json& guns = (*Assets::LoadJson("data/Guns.json"))["fields"]["guns"];
    // Stops the test if the table has another size, because the loop below indexes it from 0 to 5.
    ASSERT_EQ(guns.size(), 6u);
    std::vector<std::string> prices;
    for (const Json& gun : guns) prices.push_back(std::to_string(gun["price"].get<int>()));
    for (int i = 0; i < 6; ++i) {
        const std::string g = kGuns + std::to_string(i) + "/";
        EXPECT_EQ(Shown(g + "SelectButton"), i == 0) << i;
        EXPECT_EQ(Shown(g + "BuyButton"), i != 0) << i;
        EXPECT_EQ(Shown(g + "Price"), i != 0) << i;
        // Checked for gun 0 too, although its price is hidden: the text is filled in for each
        // entry, and ownership decides only whether it is seen.
        EXPECT_EQ(TextOf(g + "Price"), prices[std::size_t(i)]) << i;
        EXPECT_EQ(TextOf(g + "Name"), guns[std::size_t(i)]["name"].get<std::string>()) << i;
        EXPECT_GE(Find(g + "Picture").GetTransform().GetChildCount(), 5) << i;
    }
}

// A scope's zoomed field of view against the 60-degree hip view: tan(30) / tan(fov / 2).
TEST(GunMagnification, EachZoomedViewIsShownAsTimesTheHipView) {
    struct Case {
        std::vector<float> steps;
        std::string shown;
    };
    // Worked through: tan 30° is 0.577. For 15° it is divided by tan 7.5° = 0.132, giving 4.4, and
    // for 10° by tan 5° = 0.0875, giving 6.6. A view of 6° gives 11.02, shown as 11. An empty list
    // gives an empty text without the word Zoom.
    for (const Case& c : {Case{{15.0f, 10.0f}, "Zoom  4.4\u00d7  6.6\u00d7"},
                          Case{{30.0f}, "Zoom  2.2\u00d7"},
                          Case{{6.0f, 3.5f}, "Zoom  11\u00d7  19\u00d7"},  // whole from ten up
                          Case{{}, ""}}) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(Gun::MagnificationText(c.steps), c.shown);
    }
}

TEST_F(GearScreenTest, EachGunShowsItsMagnificationsAndTheGunInUseIsMarked) {
    WriteBootProfile();
    P::SetUnlockGun(2, P::kYes);
    OpenFromMainMenu();
    const Json& guns = (*Assets::LoadJson("data/Guns.json"))["fields"]["guns"];
    ASSERT_EQ(guns.size(), 6u);
    // Collects the guns whose mark is switched on, going by the mark's own flag. Choosing a gun
    // closes the screen, so a visibility check would then find no marks at all. Returning a list
    // also shows up two marks at once.
    const auto marked = [&] {
        std::vector<int> in;
        for (int i = 0; i < 6; ++i)
            if (Find(kGuns + std::to_string(i) + "/InUse").IsActiveFlag()) in.push_back(i);
        return in;
    };
    for (std::size_t i = 0; i < guns.size(); ++i) {
        const std::string shown = TextOf(kGuns + std::to_string(i) + "/Zoom");
        EXPECT_EQ(shown, Gun::MagnificationText(guns[i]["zoomSteps"].get<std::vector<float>>())) << i;
        // Without this, an empty zoom list in the table would match an empty text and the
        // comparison above would pass.
        EXPECT_NE(shown, "") << i;
        EXPECT_TRUE(Shown(kGuns + std::to_string(i) + "/Zoom")) << "owned or not, gun " << i;
    }
    EXPECT_EQ(TextOf(kGuns + "0/Zoom"), "Zoom  4.4\u00d7  6.6\u00d7");
    EXPECT_EQ(marked(), std::vector<int>{0});

    // Choosing another gun moves the mark, on this visit and the next.
    ASSERT_TRUE(Click(kGuns + "2/SelectButton"));
    EXPECT_EQ(marked(), std::vector<int>{2});
    ASSERT_TRUE(Click("Canvas/MainMenu/WeaponsButton"));
    EXPECT_TRUE(Shown(kGuns + "2/InUse"));
    EXPECT_EQ(marked(), std::vector<int>{2});
}

TEST_F(GearScreenTest, BuyingAtExactCashAndWithTooLittle) {
    WriteBootProfile();
    // Added to the 100 of the boot profile, as on the character screen, and so 100 short of the
    // price.
    P::SetCash(400);  // 500 against a price of 600
    OpenFromMainMenu();
    const std::string g = kGuns + "1/";
    ASSERT_TRUE(Click(g + "BuyButton"));
    EXPECT_TRUE(Shown("Canvas/NeedCashDialog"));
    EXPECT_EQ(Platform::GetVibrationCount(), 1);
    EXPECT_EQ(P::GetCash(), 500);
    EXPECT_NE(P::GetUnlockGun(1), P::kYes);
    ASSERT_TRUE(Click("Canvas/NeedCashDialog/Panel/CloseButton"));

    P::SetCash(100);  // 600 exactly
    ASSERT_EQ(P::GetCash(), 600);
    ASSERT_TRUE(Click(g + "BuyButton"));
    EXPECT_EQ(P::GetCash(), 0);
    EXPECT_EQ(P::GetUnlockGun(1), P::kYes);
    EXPECT_FALSE(Shown(g + "BuyButton"));
    EXPECT_FALSE(Shown(g + "Price"));
    EXPECT_TRUE(Shown(g + "SelectButton"));
    // As with characters, a purchase does not change what is in use: gun 0 stays selected.
    EXPECT_EQ(P::GetCurrentlySelectedGun(), 0);
    EXPECT_EQ(TextOf("Canvas/TopBar/Cash/CashText"), "0");
}

TEST_F(GearScreenTest, ChoosingAGunReturnsToTheScreenThatOpenedIt) {
    WriteBootProfile();
    P::SetUnlockGun(3, P::kYes);
    OpenFromMainMenu();
    // Gun 0 is already the one in use, and pressing its button must still close the screen.
    ASSERT_TRUE(Click(kGuns + "0/SelectButton"));
    EXPECT_TRUE(Shown("Canvas/MainMenu"));
    EXPECT_FALSE(Shown("Canvas/GearScreen"));

    // The second way in, from the level selection. The return goes to whichever screen opened this
    // one, so the main menu remembered from the first visit must be replaced.
    ASSERT_TRUE(Click("Canvas/MainMenu/PlayButton"));
    ASSERT_TRUE(Click("Canvas/LevelSelection/WeaponsButton"));
    ASSERT_TRUE(Shown("Canvas/GearScreen"));
    ASSERT_FALSE(Shown("Canvas/LevelSelection"));
    ASSERT_TRUE(Click(kGuns + "3/SelectButton"));
    EXPECT_EQ(P::GetCurrentlySelectedGun(), 3);
    EXPECT_TRUE(Shown("Canvas/LevelSelection"));
}

TEST_F(GearScreenTest, WithNoScreenToReturnToBackShowsTheMainMenu) {
    WriteBootProfile();
    LoadMenus();
    // Switches the screens directly, without the button that would record where the player came
    // from, so Back has to fall back on the main menu.
    Find("Canvas/MainMenu").SetShown(false);
    Find("Canvas/GearScreen").SetShown(true);
    ASSERT_TRUE(Click("Canvas/GearScreen/BackButton"));
    EXPECT_TRUE(Shown("Canvas/MainMenu"));
}

TEST_F(GearScreenTest, TheArrowHidesTwoSecondsOfGameTimeLater) {
    WriteBootProfile();
    OpenFromMainMenu();
    auto& screen = The<GearSelection>();
    const std::string arrow = kGuns + "2/Arrow";
    screen.ShowArrow(2);
    EXPECT_TRUE(Shown(arrow));
    // With the time scale at 0 frames still run but game time does not advance, so 300 of them
    // must not use up any of the arrow's two seconds.
    Time::SetTimeScale(0.0f);
    Frames(300);
    EXPECT_TRUE(Shown(arrow)) << "the game clock stood still";
    Time::SetTimeScale(1.0f);
    // 1.9 s falls just short of the limit, and the next 0.2 s brings the total to 2.1 s and over
    // it.
    Play(1.9);
    EXPECT_TRUE(Shown(arrow));
    Play(0.2);
    EXPECT_FALSE(Shown(arrow));
}

TEST_F(GearScreenTest, TheFreeCashHandlersPayOnlyOnTheReward) {
    WriteBootProfile();
    OpenFromMainMenu();
    auto& screen = The<GearSelection>();
    // Calls the handlers directly, so no video is involved. The refusal leaves the 100 untouched
    // and explains itself in the dialog, while the reward adds 50 and must refresh the cash text
    // in the top bar at once.
    screen.NoLevelSelectReward();
    EXPECT_EQ(P::GetCash(), 100);
    EXPECT_EQ(TextOf("Canvas/InfoDialoge/Menu/Panel/Message"), "No video found! Try again later.");
    screen.YesLevelSelectReward();
    EXPECT_EQ(P::GetCash(), 150);
    EXPECT_EQ(TextOf("Canvas/TopBar/Cash/CashText"), "150");
}

}  // namespace
}  // namespace cw::test
