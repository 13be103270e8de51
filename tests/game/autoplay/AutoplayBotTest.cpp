// The autoplay bot on the real story scenes: it wins through input alone, its runs repeat frame
// for frame, and a recorded run played back reproduces (or, tampered with, fails to reproduce)
// its outcome.
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/RunRecording.h"

#include "engine/store/KeyValueStore.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace cw::test {
namespace {

LevelRunResult Play(int story, int level, RunRecording* record = nullptr, const RunRecording* replay = nullptr,
                    std::uint64_t seed = 1) {
    TempDir data;
    AutoplayOptions options{data.path, seed, 1.0 / 60.0};
    return AutoplayBot::PlayLevel(story, level, options, record, replay);
}

// A walking-rig level with a time limit; one where a thug stands off to the side, one steps out
// from behind an airlock now and then and a citizen walks across a line of fire; and a rail-scope
// level (its shot leaves the centre by the announced wind).
TEST(AutoplayBot, WinsWalkingAndRailScopeLevelsFiringOnlyAtThugs) {
    struct Case {
        int story, level;
    };
    for (const Case c : {Case{1, 3}, Case{1, 10}, Case{2, 2}}) {
        SCOPED_TRACE("story " + std::to_string(c.story) + " level " + std::to_string(c.level));
        const LevelRunResult r = Play(c.story, c.level);
        EXPECT_EQ(r.outcome, "completed");
        EXPECT_GT(r.shots, 0);
        EXPECT_EQ(r.hits, r.shots) << "it fires only when the rifle's ray meets a thug";
        EXPECT_GT(r.headshots, 0);
        EXPECT_GT(r.timeUsed, 0.0);
        if (r.timeLimit > 0.0) {
            EXPECT_LT(r.timeUsed, r.timeLimit);
        }
    }
}

TEST(AutoplayBot, SameSeedSameInputSameRunFrameForFrame) {
    RunRecording first, second;
    Play(1, 7, &first);
    Play(1, 7, &second);
    EXPECT_EQ(first.outcome, "completed");
    EXPECT_EQ(first.outcomeFrame, second.outcomeFrame);
    EXPECT_EQ(first.frames, second.frames);
}

TEST(AutoplayBot, ReplayReproducesTheRecordedOutcomeAndATamperedOneDoesNot) {
    RunRecording recorded;
    const LevelRunResult original = Play(1, 5, &recorded);
    ASSERT_EQ(original.outcome, "completed");

    // Through the file, as --record and --replay go.
    TempDir dir;
    const auto file = (dir.path / "run.json").string();
    recorded.Save(file);
    const RunRecording loaded = RunRecording::Load(file);
    const LevelRunResult replayed = Play(1, 5, nullptr, &loaded);
    EXPECT_EQ(replayed.outcome, original.outcome);
    EXPECT_EQ(replayed.outcomeFrame, original.outcomeFrame);
    EXPECT_EQ(replayed.shots, original.shots);
    EXPECT_EQ(replayed.headshots, original.headshots);

    // Without its shots the same level is not won in the same frame.
    RunRecording noShots = loaded;
    for (auto& f : noShots.frames) f.buttons.clear();
    const LevelRunResult idle = Play(1, 5, nullptr, &noShots);
    EXPECT_FALSE(idle.outcome == original.outcome && idle.outcomeFrame == original.outcomeFrame);
    EXPECT_EQ(idle.shots, 0);
}

// The bot's figures are the game's own: every press it made is a shot of the run's record, and the
// figures the end screen added to the lifetime totals are the same, played live and replayed, on
// the walking rig and on the rail scope.
TEST(AutoplayBot, ShotTallyIsTheRunsOwnRecordLiveAndReplayed) {
    struct Figures {
        int shots, hits, headshots;
        bool operator==(const Figures&) const = default;
    };
    const auto lifetime = [](const TempDir& data) {
        KeyValueStore store;
        EXPECT_TRUE(store.Open(data.path / "profile.db"));
        return Figures{store.GetInt("LifetimeShots"), store.GetInt("LifetimeHits"), store.GetInt("LifetimeHeadshots")};
    };
    for (const int level : {3, 5}) {
        SCOPED_TRACE("story 1 level " + std::to_string(level));
        RunRecording recorded;
        TempDir liveData;
        const LevelRunResult live = AutoplayBot::PlayLevel(1, level, {liveData.path, 1, 1.0 / 60.0}, &recorded);
        ASSERT_EQ(live.outcome, "completed");
        int presses = 0;
        for (const RecordedFrame& f : recorded.frames) presses += int(std::count(f.buttons.begin(), f.buttons.end(), "Fire1"));
        EXPECT_GT(presses, 0);
        EXPECT_EQ(live.shots, presses);
        const Figures liveFigures{live.shots, live.hits, live.headshots};
        EXPECT_EQ(lifetime(liveData), liveFigures);

        TempDir replayData;
        const LevelRunResult replayed = AutoplayBot::PlayLevel(1, level, {replayData.path, 1, 1.0 / 60.0}, nullptr, &recorded);
        EXPECT_EQ((Figures{replayed.shots, replayed.hits, replayed.headshots}), liveFigures);
        EXPECT_EQ(lifetime(replayData), liveFigures);
    }
}

// Under the Marksman ballistics the bot wins a walking level with a thug walking 126 m off, a
// windy one, and a rail-scope level in the wind, aiming with holdover and lead; the recording
// carries the setting, so its file replays frame for frame, and the same input in Arcade does not.
TEST(AutoplayBot, WinsInMarksmanAndItsRecordingReplaysExactly) {
    struct Case {
        int story, level;
    };
    for (const Case c : {Case{1, 29}, Case{1, 12}, Case{1, 5}}) {
        SCOPED_TRACE("story " + std::to_string(c.story) + " level " + std::to_string(c.level));
        TempDir data;
        AutoplayOptions options{data.path, 1, 1.0 / 60.0};
        options.ballistics = 1;
        RunRecording recorded;
        const LevelRunResult live = AutoplayBot::PlayLevel(c.story, c.level, options, &recorded);
        ASSERT_EQ(live.outcome, "completed");
        EXPECT_EQ(live.hits, live.shots) << "it fires only when the bullet is due to meet a thug";
        if (live.timeLimit > 0.0) {
            EXPECT_LT(live.timeUsed, live.timeLimit);
        }
        EXPECT_TRUE(std::any_of(recorded.frames.begin(), recorded.frames.end(), [](const RecordedFrame& f) {
            return std::count(f.buttons.begin(), f.buttons.end(), "Run") > 0;
        })) << "it holds its breath";

        TempDir dir;
        const auto file = (dir.path / "run.json").string();
        recorded.Save(file);
        EXPECT_EQ(RunRecording::Load(file).ToJson().at("ballistics"), "marksman");
        const RunRecording loaded = RunRecording::Load(file);
        const LevelRunResult replayed = Play(c.story, c.level, nullptr, &loaded);
        EXPECT_EQ(replayed.outcome, live.outcome);
        EXPECT_EQ(replayed.outcomeFrame, live.outcomeFrame);
        EXPECT_EQ(replayed.shots, live.shots);
        EXPECT_EQ(replayed.headshots, live.headshots);
        if (c.level == 29) {
            RunRecording asArcade = loaded;
            asArcade.ballistics = 0;
            const LevelRunResult arcade = Play(c.story, c.level, nullptr, &asArcade);
            EXPECT_FALSE(arcade.outcome == live.outcome && arcade.outcomeFrame == live.outcomeFrame);
        }
    }
}

TEST(RunRecording, BadFilesAreRefusedNamingWhatIsWrong) {
    TempDir dir;
    struct Case {
        std::string text;
        std::string says;
    };
    // A sound run, spoilt one field at a time.
    const auto run = [](const std::string& field, const std::string& value) {
        Json j = Json::parse(R"({"seed": 1, "story": 1, "level": 3, "step": 0.016, "outcome": "completed",
                                 "outcome_frame": 2, "frames": [{}, {"buttons": ["Fire1"]}, {}]})");
        if (value.empty()) j.erase(field);
        else j[field] = Json::parse(value);
        return j.dump();
    };
    const std::vector<Case> cases = {
        {"{not json", "not valid JSON"},
        {"[]", "JSON object"},
        {run("frames", ""), "\"frames\": missing"},
        {run("story", "3"), "\"story\": 3 is outside 1 to 2"},
        {run("story", "4294967297"), "\"story\": 4294967297 is outside"},
        {run("story", "true"), "\"story\": must be a whole number, not true"},
        {run("level", "4294967299"), "\"level\": 4294967299 is outside 1 to 30"},
        {run("level", "0"), "\"level\": 0 is outside"},
        {run("level", "31"), "\"level\": 31 is outside"},
        {run("level", "9999"), "\"level\": 9999 is outside"},
        {run("level", "1e30"), "\"level\": must be a whole number"},
        {run("seed", "1e30"), "\"seed\": must be a whole number from 0 up"},
        {run("outcome_frame", "1e30"), "\"outcome_frame\": must be a whole number"},
        {run("outcome_frame", "4294967298"), "\"outcome_frame\": 4294967298 is outside -1 to 3"},
        {run("step", "0"), "\"step\""},
        {run("step", "5e-7"), "\"step\": must be a frame's seconds from 0.001 to 1"},
        {run("outcome", "\"won\""), "\"outcome\": must be"},
        {run("speed", "2"), "\"speed\": unknown key"},
        {run("ballistics", "\"sniper\""), "\"ballistics\": must be \"arcade\" or \"marksman\", not \"sniper\""},
        {run("ballistics", "1"), "\"ballistics\": must be"},
        {run("frames", R"([{"axes": {"Mouse X": "left"}}])"), "\"frames[0].axes.Mouse X\": must be a number"},
        {run("frames", R"([{"jump": 1}])"), "\"frames[0].jump\": unknown key"},
    };
    for (const Case& c : cases) {
        const auto file = (dir.path / "bad.json").string();
        std::ofstream(file) << c.text;
        try {
            RunRecording::Load(file);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(RunRecording::Load((dir.path / "missing.json").string()), std::runtime_error);

    // A file far past any real run is refused by its size, before anything is read.
    const auto huge = (dir.path / "huge.json").string();
    std::ofstream{huge}.put('{');
    std::filesystem::resize_file(huge, std::uintmax_t(20) << 30);  // sparse: no disk is used
    try {
        RunRecording::Load(huge);
        ADD_FAILURE() << "accepted a 20 GB file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("holds 21474836480 bytes"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace cw::test
