// The level select: the locks of each story and of the third group, what a locked button says
// opens it and how its number looks, the level start by story, PlayLevel before any choice, the
// loading overlay's progress, and presses while a load runs.
#include "game/menus/LevelSelect.h"

#include "engine/ui/Image.h"

#include <functional>

#include "tests/game/menus/MenuTestEngine.h"

namespace cw::test {
namespace {

using P = PlayerPrefsManager;

// Plays the level select in the real menu scene. A test first writes the boot profile, changes
// single stored values on top of it, and then opens the screen, so the screen comes up on exactly
// that profile. What follows is judged from the outside: buttons and their locks, stored
// preferences, the active scene and the loading overlay. The three grid paths are prefixes, and a
// level number from 1 up is appended to name one button.
const std::string kGrid1 = "Canvas/LevelSelection/LevelsChap1/Buttons/Level";
const std::string kGrid2 = "Canvas/LevelSelection/LevelsChap2/Buttons/Level";
const std::string kGrid3 = "Canvas/LevelSelection/LevelsChap3/Buttons/Level";

class LevelSelectTest : public MenuEngineTest {
protected:
    // An ASSERT that fails in here leaves only this helper; the calling test goes on with its next
    // line.
    void OpenLevelSelect() {
        LoadMenus();
        ASSERT_TRUE(Click("Canvas/MainMenu/PlayButton"));
        ASSERT_TRUE(Shown("Canvas/LevelSelection/DifficultyScreen"));
    }
    // Clickable and its lock icon hidden (the grid itself may be hidden).
    bool Open(const std::string& button) {
        // The lock icon is found by its place among the button's children: second in story one's
        // grid, first in the other two. "LevelsChap1/Buttons/Level7" gives 1,
        // "LevelsChap2/Buttons/Level7" gives 0. Reordering those children in the scene makes this
        // read some other object.
        const int lockChild = button.find("Chap1") != std::string::npos ? 1 : 0;
        return Find(button).GetComponent<Button>()->interactable &&
               !Find(button).GetTransform().GetChild(lockChild)->GetSceneObject().IsActiveFlag();
    }
};

TEST_F(LevelSelectTest, AFreshProfileOpensOnlyTheFirstLevelOfEachStoryAndNoneOfTheThird) {
    WriteBootProfile();
    OpenLevelSelect();
    auto& screen = The<LevelSelect>();
    // The loops below use 30 and 14 as fixed bounds and Find throws on a path that does not exist,
    // so a changed grid size stops here with a clear message.
    ASSERT_EQ(screen.levelsOfStoryOne.size(), 30u);
    ASSERT_EQ(screen.levelsOfStoryTwo.size(), 14u);
    ASSERT_FALSE(screen.levelsOfStoryThree.empty());
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(TextOf(kGrid1 + std::to_string(n) + "/Number"), std::to_string(n));
        EXPECT_EQ(Open(kGrid1 + std::to_string(n)), n == 1) << "story one, level " << n;
    }
    for (int n = 1; n <= 14; ++n) EXPECT_EQ(Open(kGrid2 + std::to_string(n)), n == 1) << "story two, level " << n;
    for (std::size_t n = 1; n <= screen.levelsOfStoryThree.size(); ++n)
        EXPECT_FALSE(Open(kGrid3 + std::to_string(n))) << "third group, level " << n;
}

TEST_F(LevelSelectTest, TheUnlockedCountOpensThatManyLevelsAndACountPastTheEndOpensAll) {
    // 5 has to leave levels 6 to 30 locked; 99 is past the last level, so n <= 99 holds for all
    // 30.
    for (const int unlocked : {5, 99}) {
        SCOPED_TRACE(unlocked);
        WriteBootProfile();
        // Has to come after WriteBootProfile, which stores 1 for this count on each pass.
        P::SetLevelsOfStory_One(unlocked);
        OpenLevelSelect();
        for (int n = 1; n <= 30; ++n) EXPECT_EQ(Open(kGrid1 + std::to_string(n)), n <= unlocked) << n;
    }
}

// A locked button names the level whose win opens it, and its number reads as locked in every
// story: under the lock icon's veil, or dimmed when it is drawn over it.
TEST_F(LevelSelectTest, ALockedButtonSaysWhatOpensItAndItsNumberLooksLocked) {
    WriteBootProfile();
    P::SetLevelsOfStory_One(5);
    P::SetLevelsOfStory_Two(2);
    OpenLevelSelect();
    struct Grid {
        std::string buttons;
        int count;
        int unlocked;
        bool numbered;  // a level that has a level before it to win
    };
    const auto& screen = The<LevelSelect>();
    for (const Grid& g : {Grid{kGrid1, 30, 5, true}, Grid{kGrid2, 14, 2, true},
                          Grid{kGrid3, int(screen.levelsOfStoryThree.size()), 0, false}}) {
        for (int n = 1; n <= g.count; ++n) {
            const std::string button = g.buttons + std::to_string(n);
            SCOPED_TRACE(button);
            const bool open = n <= g.unlocked;
            ASSERT_EQ(Open(button), open);
            SceneObject& lock = Find(button + "/Lock");
            EXPECT_EQ(lock.IsActiveFlag(), !open);
            if (!open) {
                EXPECT_EQ(TextOf(button + "/Lock/OpenedBy"),
                          g.numbered ? "Win level " + std::to_string(n - 1) : std::string("Soon"));
            }
            SceneObject& number = Find(button + "/Number");
            const bool underVeil = number.GetTransform().GetSiblingIndex() < lock.GetTransform().GetSiblingIndex();
            const float alpha = number.GetComponent<Text>()->color.a;
            if (open) EXPECT_FLOAT_EQ(alpha, 1.0f) << "an open level's number is dimmed";
            else EXPECT_TRUE(underVeil || alpha < 0.6f) << "a locked level's number stands out as if open";
        }
    }
}

TEST_F(LevelSelectTest, TheDifficultyIsStoredAndStoryOnesGridFollows) {
    WriteBootProfile();
    // Starts from 2 because the boot profile already stores 1, the value expected at the end; with
    // 1 the last check would hold without the click doing anything.
    P::SetSMap(2);
    OpenLevelSelect();
    ASSERT_TRUE(Click("Canvas/LevelSelection/DifficultyScreen/HardButton"));
    EXPECT_EQ(P::GetGameDifficulty(), 2);
    EXPECT_FALSE(Shown("Canvas/LevelSelection/DifficultyScreen"));
    EXPECT_TRUE(Shown("Canvas/LevelSelection/LevelsChap1"));
    EXPECT_EQ(P::GetMap(), 1);  // the grid's buttons start story one
}

TEST_F(LevelSelectTest, LoadLevelStartsTheStoredStoryAndTheThirdGroupNothing) {
    WriteBootProfile();
    // With the profile's count of 1, level 3 of story two would be locked and the click further
    // down would not start it.
    P::SetLevelsOfStory_Two(5);
    OpenLevelSelect();
    auto& screen = The<LevelSelect>();
    screen.SetMap(3);
    screen.LoadLevel(3);
    Frames(3);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Menus");
    EXPECT_FALSE(Shown("Canvas/Loading"));

    // This tab sits inside the third grid; from here the story is chosen by a click instead of by
    // SetMap.
    ASSERT_TRUE(Click("Canvas/LevelSelection/LevelsChap3/Story2Tab"));
    ASSERT_TRUE(Shown("Canvas/LevelSelection/LevelsChap2"));
    ASSERT_FALSE(Shown("Canvas/LevelSelection/LevelsChap3"));
    ASSERT_TRUE(Click(kGrid2 + "3"));
    EXPECT_EQ(P::GetCurrentLevelOfStoryTwo(), 3);
    EXPECT_EQ(screen.levelCounter, 3);
    EXPECT_TRUE(Shown("Canvas/Loading"));
    // Gives the load at most 600 frames of 0.01 s, six seconds of game time, and stops at the
    // first scene change. Running out is caught by the check that follows.
    for (int i = 0; i < 600 && SceneManager::GetActiveSceneName() == "Menus"; ++i) engine.Frame(0.01);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "StoryTwo_Levels");
}

TEST_F(LevelSelectTest, ComingBackFromTheGearScreenShowsOnlyTheDifficultyChoice) {
    WriteBootProfile();
    OpenLevelSelect();
    ASSERT_TRUE(Click("Canvas/LevelSelection/DifficultyScreen/NormalButton"));
    // Moves on to the second grid before leaving, so that the return has an opened grid to hide.
    ASSERT_TRUE(Click("Canvas/LevelSelection/LevelsChap1/Story2Tab"));
    ASSERT_TRUE(Click("Canvas/LevelSelection/WeaponsButton"));
    ASSERT_TRUE(Click("Canvas/GearScreen/BackButton"));
    EXPECT_TRUE(Shown("Canvas/LevelSelection/DifficultyScreen"));
    for (const char* grid : {"LevelsChap1", "LevelsChap2", "LevelsChap3"})
        EXPECT_FALSE(Shown(std::string("Canvas/LevelSelection/") + grid)) << grid;
}

TEST_F(LevelSelectTest, PlayLevelBeforeAnyChoiceStoresNothingAndLoadsNothing) {
    WriteBootProfile();
    // 4 differs from the profile's 1, so a level stored by PlayLevel would show up.
    P::SetCurrentLevelOfStoryOne(4);
    OpenLevelSelect();
    The<LevelSelect>().PlayLevel();
    Frames(3);
    EXPECT_EQ(P::GetCurrentLevelOfStoryOne(), 4);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Menus");
    EXPECT_FALSE(Shown("Canvas/Loading"));
}

TEST_F(LevelSelectTest, TheOverlayShowsTheProgressInWholePercentAndFullAtTheSwitch) {
    // 0.45f lies slightly below 0.45; cutting off its exact product with 100 would give 44, and 45
    // is expected.
    EXPECT_EQ(LevelSelect::ProgressText(0.45f), "45");
    EXPECT_EQ(LevelSelect::ProgressText(0.0f), "0");
    WriteBootProfile();
    OpenLevelSelect();
    ASSERT_TRUE(Click("Canvas/LevelSelection/DifficultyScreen/NormalButton"));
    ASSERT_TRUE(Click(kGrid1 + "1"));
    // What each frame leaves on the overlay, read as the frame ends (the story scene takes over
    // right after the frame that shows "100").
    Ref<Text> progress(Find("Canvas/Loading/Progress").GetComponent<Text>());
    Ref<Image> radial(The<LevelSelect>().loadingRadial.Get());
    std::vector<std::string> shown;
    // A fill lies between 0 and 1, so -1 still standing at the end means the hook never read the
    // image.
    float lastFill = -1.0f;
    const int hook = GetWorld().AddFrameHook(FramePhase::End, [&] {
        if (progress) shown.push_back(progress->text);
        if (radial) lastFill = radial->GetFillAmount();
    });
    for (int i = 0; i < 600 && SceneManager::GetActiveSceneName() == "Menus"; ++i) engine.Frame(0.01);
    // The hook captures this test's locals by reference, so it comes off before they go out of
    // scope.
    GetWorld().RemoveFrameHook(hook);
    ASSERT_FALSE(shown.empty());
    // The search gives 0 when the very first character is no digit; "45" gives npos and passes.
    for (const std::string& s : shown) EXPECT_NE(s.find_first_not_of("0123456789"), 0u) << s;
    EXPECT_EQ(shown.back(), "100");
    EXPECT_FLOAT_EQ(lastFill, 1.0f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "StoryOne_Levels");
    EXPECT_EQ(P::GetCurrentLevelOfStoryOne(), 1);
}

// Once story one's level 1 is on its way, later presses (another level of the same story, another
// story's tab and level, PlayLevel, the difficulty) leave the profile as the first press wrote it,
// and the scene that opens is the one pressed first.
TEST_F(LevelSelectTest, PressesWhileALoadRunsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(LevelSelect&)> press;
    };
    const Case cases[] = {
        {"another level of the same story", [](LevelSelect& s) { s.LoadLevel(2); }},
        {"a level of the other story", [](LevelSelect& s) { s.SetMap(2); s.LoadLevel(3); }},
        {"play and the difficulty", [](LevelSelect& s) { s.SetDifficulty(2); s.PlayLevel(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBootProfile();
        P::SetLevelsOfStory_One(5);
        P::SetLevelsOfStory_Two(5);
        P::SetCurrentLevelOfStoryTwo(4);
        OpenLevelSelect();
        ASSERT_TRUE(Click("Canvas/LevelSelection/DifficultyScreen/NormalButton"));
        ASSERT_TRUE(Click(kGrid1 + "1"));
        Frames(5);
        ASSERT_EQ(SceneManager::GetActiveSceneName(), "Menus") << "the load is still running";
        c.press(The<LevelSelect>());
        EXPECT_EQ(P::GetMap(), 1);
        EXPECT_EQ(P::GetCurrentLevelOfStoryOne(), 1);
        EXPECT_EQ(P::GetCurrentLevelOfStoryTwo(), 4);
        EXPECT_EQ(P::GetGameDifficulty(), 1);
        EXPECT_EQ(The<LevelSelect>().levelCounter, 1);
        for (int i = 0; i < 600 && SceneManager::GetActiveSceneName() == "Menus"; ++i) engine.Frame(0.01);
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "StoryOne_Levels");
        EXPECT_EQ(P::GetCurrentLevelOfStoryOne(), 1);
        EXPECT_EQ(P::GetMap(), 1);
    }
}

}  // namespace
}  // namespace cw::test
