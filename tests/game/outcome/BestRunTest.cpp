// A completed run's score and stars, each level's best kept once and replaced only by a better
// run, and the best run's replay: a person's run at the desktop keeps its frames, and playing
// them again in a fresh engine completes the level on the same frame with the same score.
#include "game/autoplay/BestRunReplay.h"
#include "game/outcome/BestRun.h"
#include "game/outcome/RunRecord.h"
#include "game/outcome/RunScore.h"
#include "game/profile/BestScores.h"
#include "game/profile/PlayerPrefsManager.h"

#include "engine/runtime/DesktopSession.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RecordedSession.h"
#include "engine/store/ProfileStore.h"
#include "game/autoplay/LevelRunWatcher.h"

#include "tests/support/DesktopPerson.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace cw::test {
namespace {

// =============================================================================================
// The score rule
// =============================================================================================

struct ScoreCase {
    // Names the case in the trace when an expectation fails.
    const char* what;
    ScoredRun run;
    // The score, then the stars.
    RunScore expected;
};

// `played` matters for runs without a clock, whose time bonus is worked out from it, so the timed
// cases leave it at zero.
ScoredRun Scored(RunFigures figures, double range, bool timed, double left, double played = 0.0) {
    ScoredRun run;
    run.figures = figures;
    run.killRange = range;
    run.timed = timed;
    run.secondsLeft = left;
    run.secondsPlayed = played;
    return run;
}

// The cases pin the rule: 100 a kill, 50 a headshot, 1 a whole metre of range, 2 a whole second in
// hand, less 25 a wasted shot. Fractions go before the doubling: 30.9 s left gives 30 x 2 = 60,
// and 100.5 s played leaves 19.5 under the par of 120, so 19 x 2 = 38. A shot is charged once: 2
// shots with 1 hit and 1 kill lose 25, not 50. Forty shots for one body kill come to 100 - 39 x 25
// = -875, held at 0.
TEST(RunScore, FollowsTheRuleTheCompletionScreenStates) {
    // {shots, hits, headshots, kills}
    const ScoreCase cases[] = {
        {"one headshot, one kill, 40 m, 30.9 s left", Scored({1, 1, 1, 1}, 40.4, true, 30.9), {100 + 50 + 40 + 60, 3}},
        {"a body kill: two stars", Scored({1, 1, 0, 1}, 40.0, true, 0.0), {140, 2}},
        {"a miss costs 25 and the second star", Scored({2, 1, 1, 1}, 40.0, true, 0.0), {100 + 50 + 40 - 25, 1}},
        {"a wounding hit is no miss, but a shot beyond one a thug", Scored({3, 3, 1, 2}, 100.0, true, 10.0),
         {200 + 50 + 100 + 20 - 25, 2}},
        {"no clock: the seconds under a two-minute par", Scored({1, 1, 1, 1}, 0.0, false, 0.0, 100.5), {150 + 38, 3}},
        {"no clock, past the par: no time bonus", Scored({1, 1, 1, 1}, 0.0, false, 0.0, 500.0), {150, 3}},
        {"never below zero", Scored({40, 1, 0, 1}, 0.0, true, 0.0), {0, 1}},
        {"nothing fired (the thugs fell otherwise): one star", Scored({0, 0, 0, 2}, 0.0, true, 0.0), {200, 1}},
        {"headshots counted past the hits are held to them", Scored({1, 1, 5, 1}, 0.0, true, 0.0), {150, 3}},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ScoreRun(c.run), c.expected);
    }
    // There are three places in all, and the stars not earned are drawn hollow.
    EXPECT_EQ(StarsText(2), "\u2605\u2605\u2606");
}

// =============================================================================================
// Best scores in the profile
// =============================================================================================

class BestScoresTest : public ::testing::Test {
protected:
    BestScoresTest() : engine(Options()) {}
    EngineOptions Options() {
        EngineOptions o;
        o.dataDir = dir.path.string();
        o.echoLog = false;
        return o;
    }
    // Must stay declared before the engine: members are built in order and Options() reads this
    // path while the engine is being made. It also means that the engine is gone before the
    // directory is.
    TempDir dir;
    Engine engine;
};

// The score alone decides. 300 with 3 stars does not displace 300 with 2, while 310 with 1 star
// does and takes the stars down with it.
TEST_F(BestScoresTest, AreKeptOncePerLevelAndReplacedOnlyByABetterScore) {
    EXPECT_EQ(BestScores::Get(1, 5).stars, 0) << "a level never completed has no best";
    EXPECT_TRUE(BestScores::Offer(1, 5, 300, 2));
    EXPECT_FALSE(BestScores::Offer(1, 5, 300, 3)) << "an equal score keeps the first";
    EXPECT_FALSE(BestScores::Offer(1, 5, 120, 3));
    EXPECT_EQ(BestScores::Get(1, 5).score, 300);
    EXPECT_EQ(BestScores::Get(1, 5).stars, 2);
    EXPECT_TRUE(BestScores::Offer(1, 5, 310, 1)) << "a better score replaces it, stars and all";
    EXPECT_EQ(BestScores::Get(1, 5).stars, 1);
    // One pair of entries per level and story, under the level's own keys.
    EXPECT_EQ(BestScores::Get(2, 5).stars, 0);
    EXPECT_EQ(BestScores::Get(1, 4).stars, 0);
    // The keys are built from the kind, the story's name and the level's number, and these read
    // them back without going through BestScores.
    EXPECT_EQ(PlayerPrefsManager::GetIntEntry("BestScoreStoryOne5"), 310);
    EXPECT_EQ(PlayerPrefsManager::GetIntEntry("BestStarsStoryOne5"), 1);
    // Levels run from 1 to 30, so 31 is the first one past the end.
    EXPECT_FALSE(BestScores::Offer(1, 31, 999, 3)) << "no such level";
    EXPECT_FALSE(BestScores::Offer(3, 1, 999, 3)) << "no such story";
    // Stars edited out of range read held to it.
    PlayerPrefsManager::SetIntEntry("BestStarsStoryOne5", 9);
    EXPECT_EQ(BestScores::Get(1, 5).stars, 3);
}

// =============================================================================================
// The best run and its replay
// =============================================================================================

std::string Slurp(const std::filesystem::path& file) {
    // Gives an empty string when the file cannot be opened.
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

struct Played {
    // Stays -1 when the session ended without a run record.
    int score = -1;    // the run's
    BestScore best;    // the level's, afterwards
};

// Plays a fresh profile's first session at the desktop up to story one's first level won, with
// `before` run on the profile once the boot scene has written it (an earlier best, say).
Played PlayFirstLevel(const std::filesystem::path& dataDir, const std::function<void()>& before = {}) {
    EngineOptions options;
    options.dataDir = dataDir.string();
    // A fixed seed, so that chance falls the same way in each call.
    options.seed = 11;
    options.echoLog = false;
    Engine engine(options);
    DesktopSession desktop(engine);
    LevelRunWatcher watcher(engine.GetWorld());
    EXPECT_TRUE(engine.Boot());
    // The boot scene writes the profile during this frame. `before` has to come after it, or what
    // it stores could be overwritten.
    desktop.RunFrame(kStep);
    if (before) before();
    // The lambda reads the watcher afresh whenever it is called, so the session sees notes added
    // while it plays.
    PlayFirstSessionToLevelOne(engine, desktop, [&] { return watcher.GetNotes().size(); });
    const RunRecord* record = RunRecord::instance.Get();
    // Both results are plain values taken while the engine still lives; the record and the open
    // profile go with it when this function returns.
    return {record ? record->score : -1, BestScores::Get(1, 1)};
}

TEST(BestRun, APersonsCompletedRunIsKeptAndItsReplayCompletesOnTheSameFrameWithTheSameScore) {
    TempDir dir;
    const int score = PlayFirstLevel(dir.path / "played").score;
    // A fatal assertion inside a helper leaves that helper alone, so the test has to stop itself
    // here.
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_GT(score, 0);
    const auto file = BestRun::FileIn(dir.path / "played", 1, 1);
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(file.filename(), "story-1-level-1.jsonl");

    // The session's engine is already gone, so this reads what the finished run left on disk.
    const RecordedSession run = BestRun::Load(file);
    const BestRunFacts facts = BestRun::FactsOf(run, file.string());
    EXPECT_EQ(facts.story, 1);
    EXPECT_EQ(facts.level, 1);
    EXPECT_EQ(facts.score, score);
    // Frames are numbered from 1, so the last frame's number equals their count.
    EXPECT_EQ(facts.outcomeFrame, int(run.frames.size())) << "the file ends on the completion screen's frame";
    EXPECT_EQ(facts.settings.value("look", std::string()), "pointer");

    const BestRunReplayReport replay = ReplayBestRun(run, dir.path / "replay");
    EXPECT_EQ(replay.scoredFrame, facts.outcomeFrame);
    EXPECT_EQ(replay.score, score);
    EXPECT_EQ(replay.stars, facts.stars);
    EXPECT_TRUE(replay.Matched());
    // The replay played on a profile of its own: the player's is as the run left it.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path / "replay" / "profile.db"));

    // The F presses turned into G: the thug lives, the completion never comes.
    std::string tampered = Slurp(file);
    std::size_t changed = 0;
    // The pattern is 13 characters long, and its closing comma keeps longer codes that begin with
    // 9 from matching. The search goes on from the same position after a replacement, where the
    // text now reads 10 and cannot match again.
    for (std::size_t at = 0; (at = tampered.find("\"scancode\":9,", at)) != std::string::npos; ++changed)
        tampered.replace(at, 13, "\"scancode\":10,");
    // With nothing replaced, the run below would be the untouched one and the test would prove
    // nothing.
    ASSERT_GT(changed, 0u);
    const BestRunReplayReport off =
        ReplayBestRun(RecordedSession::Parse(tampered, "tampered", BestRun::FormatName, BestRun::FormatVersion), dir.path / "off");
    // -1 means that the replay never came to a scored completion.
    EXPECT_EQ(off.scoredFrame, -1);
    EXPECT_FALSE(off.Matched());
}

TEST(BestRun, ABetterRunReplacesTheKeptFileAndAWorseOneLeavesItAsItWas) {
    struct Case {
        const char* what;
        // Offered to the profile as level one's best before the run is played: 10 lies below what
        // the run earns, and a million far above it.
        int storedBest;
        bool replaced;
    };
    for (const Case c : {Case{"a lower best is beaten", 10, true}, Case{"a higher best stands", 1'000'000, false}}) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so the second does not start from the first one's
        // profile.
        TempDir dir;
        const auto file = BestRun::FileIn(dir.path, 1, 1);
        std::filesystem::create_directories(file.parent_path());
        // Not a recording at all, just a text that shows whether the file was touched.
        std::ofstream(file) << "the earlier best run\n";
        const Played played = PlayFirstLevel(dir.path, [&] { BestScores::Offer(1, 1, c.storedBest, 3); });
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(Slurp(file) == "the earlier best run\n", !c.replaced);
        EXPECT_EQ(played.best.score, c.replaced ? played.score : c.storedBest);
        if (c.replaced) {
            EXPECT_EQ(BestRun::FactsOf(BestRun::Load(file), file.string()).score, played.score);
        }
        // Nothing half-written is left beside it.
        int files = 0;
        // The folder held one file before the run, so a leftover working file would make the count
        // 2.
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(file.parent_path())) ++files;
        EXPECT_EQ(files, 1);
    }
}

TEST(BestRun, ADamagedFileIsRefusedNamingTheLine) {
    TempDir dir;
    const auto file = dir.path / "story-1-level-1.jsonl";
    // A sound first line, so that the cases built on it are refused for the one thing they break.
    const std::string header = std::string("{\"recording\":\"") + BestRun::FormatName +
                               "\",\"version\":1,\"seed\":0,\"profile\":[],\"ads\":null,\"story\":1,\"level\":1,"
                               "\"score\":10,\"stars\":1,\"outcome\":\"completed\",\"outcome_frame\":1,\"start\":{}}\n";
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"a frame out of order", header + "{\"frame\":2,\"dt\":0.016,\"events\":[]}\n", ":2: frame 2 where frame 1"},
        {"no closing line", header + "{\"frame\":1,\"dt\":0.016,\"events\":[]}\n", "without its closing line"},
        {"a level the story does not have",
         std::string(header).replace(header.find("\"level\":1"), 9, "\"level\":31") +
             "{\"frame\":1,\"dt\":0.016,\"events\":[]}\n{\"end\":true,\"frames\":1,\"events\":[]}\n",
         "\"level\" must be a whole number from 1 to 30"},
        {"another kind of recording", "{\"recording\":\"crosswind session\",\"version\":2}\n", "must say \"recording\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load opens the file.
        std::ofstream(file, std::ios::trunc) << c.text;
        try {
            BestRun::Load(file);
            // Reached when Load returns instead of throwing, which is the failure this test looks
            // for.
            ADD_FAILURE() << "accepted";
        } catch (const RecordingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace cw::test
