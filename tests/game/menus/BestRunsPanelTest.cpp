// The level select's best runs: each level's best score and stars on its button, and the "Watch
// best run" button, offered only for a kept run of the story's latest level that has a best (up
// to the one last started), saying why when its file cannot be played, and asking the window to
// show one that can.
#include "game/menus/BestRunsPanel.h"

#include "engine/runtime/ReplayRequest.h"
#include "game/outcome/BestRun.h"
#include "game/profile/BestScores.h"

#include <fstream>

#include "tests/game/menus/MenuTestEngine.h"

namespace cw::test {
namespace {

using P = PlayerPrefsManager;

const std::string kLevels = "Canvas/LevelSelection/";
const std::string kWatchOne = kLevels + "LevelsChap1/WatchBestRun";
const std::string kWatchTwo = kLevels + "LevelsChap2/WatchBestRun";
const std::string kInfo = "Canvas/InfoDialoge/Menu";

class BestRunsPanelTest : public MenuEngineTest {
protected:
    // Loads the menus afresh on each call, so a test can change the profile or the kept files and
    // call this again to see the panel built from the new state. The level buttons are reached
    // through the difficulty screen.
    void OpenStoryOne() {
        LoadMenus();
        ASSERT_TRUE(Click("Canvas/MainMenu/PlayButton"));
        ASSERT_TRUE(Click(kLevels + "DifficultyScreen/NormalButton"));
        Frames(2);
    }
    // Asks BestRun for the path, so the file lies where the game looks for it. The stream is a
    // temporary and closes at the end of its statement, so the text is on disk before the path is
    // returned.
    std::filesystem::path KeptFile(int story, int level, const std::string& text) {
        const auto file = BestRun::FileIn(dir.path, story, level);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }
    std::string InfoText() { return TextOf(kInfo + "/Panel/Message"); }
};

// Bests exist for levels 2, 3 and 5, and level 4 was the last one started. Level 5 is therefore
// out of range and level 3 is the latest that remains. It is also the one level with a file, so
// the button can be offered.
TEST_F(BestRunsPanelTest, EachLevelShowsItsBestAndTheWatchButtonNamesTheLatestKeptRun) {
    WriteBootProfile();
    P::SetLevelsOfStory_One(5);
    P::SetCurrentLevelOfStoryOne(4);
    BestScores::Offer(1, 2, 412, 2);
    BestScores::Offer(1, 3, 1250, 3);
    BestScores::Offer(1, 5, 90, 1);  // past the level last started
    KeptFile(1, 3, "a kept run\n");
    OpenStoryOne();
    const std::string grid = kLevels + "LevelsChap1/Buttons/Level";
    // A level without a best shows an empty text, not a row of empty stars.
    EXPECT_EQ(TextOf(grid + "1/Best"), "");
    EXPECT_EQ(TextOf(grid + "2/Best"), "\u2605\u2605\u2606 412");
    EXPECT_EQ(TextOf(grid + "3/Best"), "\u2605\u2605\u2605 1250");
    EXPECT_EQ(BestRunsPanel::LevelToWatch(1), 3) << "the latest best up to the level last started";
    EXPECT_TRUE(Shown(kWatchOne));
    EXPECT_EQ(TextOf(kWatchOne + "/Label"), "Watch best run: level 3");
    // Reads the button's own flag. Shown would also be false if just a parent were hidden, as
    // story two's grid may be while story one's is open, and would prove nothing about the button.
    EXPECT_FALSE(Find(kWatchTwo).IsActiveFlag()) << "story two has no best run";
}

TEST_F(BestRunsPanelTest, ABestWithoutItsFileIsNotOfferedAndABrokenFileSaysWhy) {
    WriteBootProfile();
    P::SetLevelsOfStory_One(3);
    P::SetCurrentLevelOfStoryOne(2);
    BestScores::Offer(1, 2, 300, 2);
    OpenStoryOne();
    EXPECT_FALSE(Find(kWatchOne).IsActiveFlag()) << "no file kept: no button";

    // A header line without a seed. The file exists, so the button is offered, and the fault comes
    // to light when the run is read after the click.
    KeptFile(1, 2, "{\"recording\":\"crosswind best run\",\"version\":1}\n");
    OpenStoryOne();
    ASSERT_TRUE(Shown(kWatchOne));
    ASSERT_TRUE(Click(kWatchOne));
    Frames(1);
    EXPECT_TRUE(Shown(kInfo));
    EXPECT_NE(InfoText().find("The best run of level 2 cannot be played: "), std::string::npos) << InfoText();
    EXPECT_NE(InfoText().find("cannot be played: story-1-level-2.jsonl:1: \"seed\""), std::string::npos) << InfoText();
    EXPECT_FALSE(ReplayRequest::Take(GetWorld())) << "nothing is asked of the window";
}

// The file holds the smallest complete run used here: a header, one frame and an end line whose
// count of 1 agrees with that frame. It plays no part in the first refusal, which comes from there
// being no window to host it.
TEST_F(BestRunsPanelTest, APlayableRunIsAskedOfTheWindowAndWithoutOneTheDialogSaysSo) {
    WriteBootProfile();
    P::SetCurrentLevelOfStoryOne(1);
    BestScores::Offer(1, 1, 200, 1);
    const auto file = KeptFile(1, 1,
                               "{\"recording\":\"crosswind best run\",\"version\":1,\"seed\":0,\"profile\":[],\"ads\":null,"
                               "\"story\":1,\"level\":1,\"score\":200,\"stars\":1,\"outcome\":\"completed\","
                               "\"outcome_frame\":1,\"start\":{}}\n{\"frame\":1,\"dt\":0.016,\"events\":[]}\n"
                               "{\"end\":true,\"frames\":1,\"events\":[]}\n");
    OpenStoryOne();
    ASSERT_TRUE(Click(kWatchOne));
    Frames(1);
    EXPECT_EQ(InfoText(), "Best runs play in the game's window.");

    // Now a window is said to be there. The same button with the same file must leave a request,
    // and the open dialog is closed first so that the button can be clicked again.
    ReplayRequest::SetHosted(GetWorld(), true);
    ASSERT_TRUE(Click(kInfo + "/Panel/CloseButton"));
    ASSERT_TRUE(Click(kWatchOne));
    // Take is called with no frame in between, so the click itself must have placed the request.
    // It carries the path of the kept file.
    const auto asked = ReplayRequest::Take(GetWorld());
    ASSERT_TRUE(asked);
    EXPECT_EQ(*asked, file);
}

}  // namespace
}  // namespace cw::test
