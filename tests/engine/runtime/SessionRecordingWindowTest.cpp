// ctest label: window (opens a display and an OpenGL context)
// --record in a real window and --replay without one, through the binary: the file starts with
// the window's sizes and holds every frame the window ran, and the headless replay plays them all.
#include "engine/runtime/RecordedSession.h"

#include "tests/support/TempAssets.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace cw::test {
namespace {

using test::HasDisplay;

// The game binary's exit status; its standard output and error in `out`.
int RunGame(const std::string& args, std::string& out) {
    const TempDir dir;
    const auto file = dir.path / "out.txt";
    const std::string command = "env LIBGL_ALWAYS_SOFTWARE=1 '" + std::string(CROSSWIND_BINARY) + "' " + args + " >'" +
                                file.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    out = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SessionRecordingWindowTest, AWindowSessionIsRecordedFromBootAndReplaysHeadless) {
    if (!HasDisplay()) GTEST_SKIP() << "no display: run the window tests under xvfb-run";
    const TempDir dir;
    const auto file = dir.path / "session.jsonl";
    std::string out;
    ASSERT_EQ(RunGame("--data-dir '" + (dir.path / "played").string() + "' --size 800x450 --frames 90 --dt 0.02 --seed 5 --record '" +
                          file.string() + "'",
                      out),
              0)
        << out;
    EXPECT_NE(out.find("recorded 90 frames"), std::string::npos) << out;

    const RecordedSession session = RecordedSession::Load(file);
    EXPECT_EQ(session.seed, 5u);
    EXPECT_TRUE(session.closed);
    ASSERT_EQ(session.frames.size(), 90u);
    for (const auto& frame : session.frames) EXPECT_EQ(frame.realSeconds, 0.02);
    ASSERT_FALSE(session.frames.front().events.empty());
    const auto* sizes = std::get_if<WindowSizes>(&session.frames.front().events.front());
    ASSERT_TRUE(sizes) << "the window's sizes come before any event";
    EXPECT_EQ(sizes->windowWidth, 800);
    EXPECT_EQ(sizes->windowHeight, 450);

    ASSERT_EQ(RunGame("--headless --replay '" + file.string() + "' --json", out), 0) << out;
    EXPECT_NE(out.find(R"("frames_recorded":90,"frames_run":90,"level_runs":0,"matched":true)"), std::string::npos) << out;

    // Without a window there is nothing to record; the bot records its own level runs.
    EXPECT_EQ(RunGame("--headless --record '" + (dir.path / "x.jsonl").string() + "'", out), 2);
    EXPECT_NE(out.find("--record writes a session in the window"), std::string::npos) << out;
}

}  // namespace
}  // namespace cw::test
