// A person's session recorded at the desktop's input boundary (clicks through the consent and the
// menus, a drag to aim, the F key to fire) and replayed headless: the same level run comes out in
// the same frame; with its shots taken out it does not.
#include "game/autoplay/SessionReplay.h"

#include "engine/core/World.h"
#include "engine/input/DesktopInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/DesktopSession.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SessionRecorder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/LevelRunWatcher.h"
#include "game/level/DamageManager.h"
#include "game/combat/FirstPersonController.h"
#include "game/combat/Hit_Body.h"
#include "game/level/GameStateManager.h"

#include "tests/support/DesktopPerson.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace cw::test {
namespace {

// Records a first session from a fresh profile: the consent, the tutorial's two screens, the
// level select, story one's first level won by a drag and F.
void RecordFirstSession(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    EngineOptions options;
    options.dataDir = dataDir.string();
    options.seed = 7;
    options.echoLog = false;
    Engine engine(options);
    DesktopSession desktop(engine);
    SessionRecorder recorder(file, RecordedSession::CaptureStart(7, engine.GetStore(), engine.GetDataDir()));
    desktop.SetRecorder(&recorder);
    LevelRunWatcher watcher(engine.GetWorld(), [&](const LevelRunNote& n) { recorder.Note(n.ToJson()); });
    ASSERT_TRUE(engine.Boot());

    PlayFirstSessionToLevelOne(engine, desktop, [&] { return watcher.GetNotes().size(); });
    if (::testing::Test::HasFatalFailure()) return;
    Person person(engine, desktop);
    person.Quit();
    desktop.SetRecorder(nullptr);
    recorder.Finish();
    ASSERT_EQ(watcher.GetNotes().size(), 1u);
    EXPECT_EQ(watcher.GetNotes()[0].outcome, "completed");
}

TEST(SessionReplay, APersonsRecordedSessionReplaysToTheSameOutcomeAndATamperedOneDoesNot) {
    TempDir dir;
    const auto file = dir.path / "session.jsonl";
    RecordFirstSession(dir.path / "played", file);
    if (HasFatalFailure()) return;

    const RecordedSession session = RecordedSession::Load(file);
    EXPECT_TRUE(session.closed);
    const SessionReplayReport replay = ReplaySession(session, dir.path / "replay");
    ASSERT_EQ(replay.recorded.size(), 1u);
    EXPECT_EQ(replay.recorded[0].story, 1);
    EXPECT_EQ(replay.recorded[0].level, 1);
    EXPECT_EQ(replay.replayed, replay.recorded);
    EXPECT_EQ(replay.framesRun, replay.framesRecorded);
    EXPECT_TRUE(replay.Matched());

    // The F presses turned into G: the thug lives, and the replay says it did not match.
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string tampered = text.str();
    std::size_t changed = 0;
    for (std::size_t at = 0; (at = tampered.find("\"scancode\":9,", at)) != std::string::npos; ++changed)
        tampered.replace(at, 13, "\"scancode\":10,");
    ASSERT_GT(changed, 0u);
    const SessionReplayReport off = ReplaySession(RecordedSession::Parse(tampered, "tampered"), dir.path / "tampered");
    EXPECT_TRUE(off.replayed.empty());
    EXPECT_FALSE(off.Matched());
}

}  // namespace
}  // namespace cw::test
