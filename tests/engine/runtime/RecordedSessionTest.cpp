// A window session's recording: the events survive the trip through the file, the file is read
// back as it was written (and refused, naming the line, when it was damaged), the saved state it
// starts from is restored, and playing it stops where the window's loop stopped.
#include "engine/runtime/RecordedSession.h"

#include "engine/runtime/DesktopSession.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SessionRecorder.h"
#include "engine/core/JsonText.h"
#include "engine/store/KeyValueStore.h"

#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace cw::test {
namespace {

// Follows a recording through its stages: single events to JSON and back, a whole file from
// SessionRecorder to RecordedSession::Load, handwritten text through RecordedSession::Parse, and
// at last a parsed session played on a real engine. The text form links them: a header line with
// the starting state, then lines for frames and notes, then a closing line that counts the frames.
// Line numbers and frame numbers both count from 1. Make builds the SDL events, setting the type
// first and letting the caller fill the rest.
SDL_Event Make(Uint32 type, const std::function<void(SDL_Event&)>& fill = {}) {
    SDL_Event e{};
    e.type = type;
    if (fill) fill(e);
    return e;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::stringstream text;
    // The temporary stream lives until the end of the statement, so its buffer is still valid
    // while it is copied.
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(RecordedEvent, EveryKindTheLoopReadsSurvivesTheFile) {
    // Several fields hold values a narrower or careless conversion would spoil: 4000000000 is
    // above the signed 32-bit maximum of 2147483647, -32768 is the lowest signed 16-bit value, and
    // the text has a letter outside ASCII.
    const SDL_Event events[] = {
        Make(SDL_QUIT),
        Make(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; }),
        Make(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED; }),
        Make(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.scancode = SDL_SCANCODE_TAB; e.key.keysym.mod = KMOD_LSHIFT; e.key.repeat = 1; }),
        Make(SDL_KEYUP, [](SDL_Event& e) { e.key.keysym.scancode = SDL_SCANCODE_F; }),
        Make(SDL_TEXTINPUT, [](SDL_Event& e) { std::strcpy(e.text.text, "Bö"); }),
        Make(SDL_MOUSEBUTTONDOWN, [](SDL_Event& e) { e.button.button = SDL_BUTTON_RIGHT; e.button.x = 12; e.button.y = 700; e.button.timestamp = 4000000000u; }),
        Make(SDL_MOUSEMOTION, [](SDL_Event& e) { e.motion.x = 5; e.motion.y = 6; e.motion.xrel = -7; e.motion.yrel = 8; }),
        Make(SDL_MOUSEWHEEL, [](SDL_Event& e) { e.wheel.y = 1; e.wheel.preciseY = 0.75f; e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED; }),
        Make(SDL_FINGERMOTION, [](SDL_Event& e) { e.tfinger.fingerId = 3; e.tfinger.x = 0.25f; e.tfinger.y = 0.5f; e.tfinger.dx = -0.125f; e.tfinger.timestamp = 77; }),
        Make(SDL_CONTROLLERAXISMOTION, [](SDL_Event& e) { e.caxis.which = 2; e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT; e.caxis.value = -32768; }),
        Make(SDL_CONTROLLERBUTTONUP, [](SDL_Event& e) { e.cbutton.which = 2; e.cbutton.button = SDL_CONTROLLER_BUTTON_START; }),
        Make(SDL_CONTROLLERDEVICEREMOVED, [](SDL_Event& e) { e.cdevice.which = 2; }),
    };
    for (const SDL_Event& e : events) {
        const auto json = EncodeEvent(e);
        ASSERT_TRUE(json) << "event type " << e.type;
        const RecordedEvent back = DecodeEvent(*json);
        // DecodeEvent returns either an SDL event or window sizes, so the kind is settled before
        // std::get, which would throw on the wrong one.
        ASSERT_TRUE(std::holds_alternative<SDL_Event>(back));
        EXPECT_EQ(std::get<SDL_Event>(back).type, e.type);
        // SDL_Event is a union without an equality operator, so the decoded event is encoded again
        // and the JSON compared. This covers the fields that are written, not the whole union.
        EXPECT_EQ(EncodeEvent(std::get<SDL_Event>(back)), json) << json->dump();
    }
    const WindowSizes sizes{800, 600, 1600, 1200};
    EXPECT_EQ(std::get<WindowSizes>(DecodeEvent(EncodeSizes(sizes))), sizes);

    // What nothing reads is left out: a touch's mouse echo, a window being moved.
    EXPECT_FALSE(EncodeEvent(Make(SDL_MOUSEMOTION, [](SDL_Event& e) { e.motion.which = SDL_TOUCH_MOUSEID; })));
    EXPECT_FALSE(EncodeEvent(Make(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_MOVED; })));
    EXPECT_FALSE(EncodeEvent(Make(SDL_TEXTEDITING)));
}

TEST(RecordedSession, ReadsBackWhatTheRecorderWrote) {
    TempDir dir;
    const auto file = dir.path / "s.jsonl";
    {
        SessionRecorder recorder(file, Json{{"seed", 42u}, {"profile", Json::array()}, {"ads", nullptr}, {"mine", "kept"}});
        recorder.Sizes({1280, 720, 1280, 720});
        recorder.Sizes({1280, 720, 1280, 720});  // unchanged: not written again
        recorder.Event(Make(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.scancode = SDL_SCANCODE_Z; }));
        // Frame ends the group of events gathered since the last one: the sizes and the key press
        // go to frame 1, and the note that follows is attached to that frame as well.
        recorder.Frame(1.0 / 3.0);
        recorder.Note(Json{{"level_run", 1}});
        recorder.Frame(0.25);
        // No Frame comes after this event, so it ends up among the closing events instead of in a
        // frame.
        recorder.Event(Make(SDL_QUIT));
    }  // closed by going out of scope

    const RecordedSession s = RecordedSession::Load(file);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.header["mine"], "kept");
    ASSERT_EQ(s.frames.size(), 2u);
    EXPECT_EQ(s.frames[0].realSeconds, 1.0 / 3.0);  // exactly: the replay's clocks depend on it
    ASSERT_EQ(s.frames[0].events.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<WindowSizes>(s.frames[0].events[0]));
    EXPECT_EQ(std::get<SDL_Event>(s.frames[0].events[1]).key.keysym.scancode, SDL_SCANCODE_Z);
    EXPECT_EQ(s.frames[0].notes, (std::vector<Json>{Json{{"level_run", 1}}}));
    EXPECT_TRUE(s.frames[1].events.empty());
    ASSERT_EQ(s.closingEvents.size(), 1u);
    EXPECT_TRUE(s.closed);

    // A session cut off by a crash keeps its frames and says it was not closed.
    std::string text = ReadAll(file);
    // Removes the closing line from its start on and keeps the newline before it, so the text
    // still ends on a whole frame line and the broken line added below stands on its own.
    text.erase(text.rfind("{\"end\""));
    const RecordedSession cut = RecordedSession::Parse(text, "cut");
    EXPECT_FALSE(cut.closed);
    EXPECT_EQ(cut.frames.size(), 2u);
    // ... even when it stopped halfway through writing a line.
    const RecordedSession halfway = RecordedSession::Parse(text + R"({"frame":3,"dt":0.)", "halfway");
    EXPECT_FALSE(halfway.closed);
    EXPECT_EQ(halfway.frames.size(), 2u);
}

// Messages begin with the name given to Parse and, where a line is to blame, its number: the
// header is f:1, the line after it f:2. A broken line in the middle is refused, unlike the
// half-written last line that the test above accepts.
TEST(RecordedSession, ADamagedFileIsRefusedNamingTheLineAndWhatIsWrong) {
    const std::string header = R"({"recording":"crosswind session","version":2,"seed":1,"profile":[],"ads":null})";
    const std::string frame1 = R"({"frame":1,"dt":0.016,"events":[]})";
    struct Case {
        std::string text;
        std::string says;
    };
    // Where the numbers come from: 4294967296 is 2 to the 32nd, too big for 32 bits; 1e300 is
    // beyond the range of a float, about 3.4e38; the long line is 1048576 spaces plus the two
    // bytes of {}, which makes the 1048578 in its message.
    const Case cases[] = {
        {"", "f: the file is empty"},
        {R"({"recording":"crosswind session","version":3,"seed":1,"profile":[]})", "f:1: version 3"},
        {R"({"seed":1})", "f:1: the first line must say"},
        {R"({"recording":"crosswind session","version":2,"seed":-1,"profile":[]})", "f:1: \"seed\""},
        {R"({"recording":"crosswind session","version":2,"seed":1,"profile":[{"key":"Cash","kind":"int","value":1.5}]})", "f:1: \"profile\" entry 1 (\"Cash\")"},
        // Values a profile entry cannot hold, a key recorded twice, keys no line has.
        {R"({"recording":"crosswind session","version":2,"seed":1,"profile":[{"key":"Sensitivity","kind":"float","value":1e300}]})",
         "f:1: \"profile\" entry 1 (\"Sensitivity\")"},
        {R"({"recording":"crosswind session","version":2,"seed":1,"profile":[{"key":"Cash","kind":"int","value":4294967296}]})",
         "f:1: \"profile\" entry 1 (\"Cash\")"},
        {R"({"recording":"crosswind session","version":2,"seed":1,"profile":[{"key":"Cash","kind":"int","value":true}]})",
         "f:1: \"profile\" entry 1 (\"Cash\")"},
        {R"({"recording":"crosswind session","version":2,"seed":1,"profile":[{"key":"Cash","kind":"int","value":1},{"key":"Cash","kind":"int","value":2}]})",
         "f:1: \"profile\" entry 2: the key \"Cash\" is recorded twice"},
        {R"({"recording":"crosswind session","version":2,"seed":1,"profile":[{"key":"Cash","kind":"int","value":1,"old":2}]})",
         "f:1: \"profile\" entry 1 must be"},
        {header + "\n" + R"({"frame":1,"dt":0.1,"events":[],"speed":9})", "f:2: \"speed\": unknown key"},
        {header + "\n" + R"({"note":{},"extra":1})", "f:2: \"extra\": unknown key"},
        {header + "\n" + std::string(std::size_t(1) << 20, ' ') + "{}", "f:2: the line holds 1048578 bytes"},
        {header + "\n" + frame1 + "\n{\"frame\":2,\"dt\":0.0\n" + frame1, "f:3: not valid JSON"},
        {header + "\n" + frame1 + "\n" + R"({"frame":3,"dt":0.016,"events":[]})", "f:3: frame 3 where frame 2 comes next"},
        {header + "\n" + R"({"frame":1,"dt":2,"events":[]})", "f:2: \"dt\""},
        {header + "\n" + R"({"frame":1,"dt":0.1,"events":[{"type":"key_down","scancode":4}]})", "f:2: event 1: the event has no \"repeat\""},
        {header + "\n" + R"({"frame":1,"dt":0.1,"events":[{"type":"teleport"}]})", "f:2: event 1: \"teleport\" is not an event kind"},
        {header + "\n" + R"({"frame":1,"dt":0.1,"events":[{"type":"pad_axis","pad":0,"axis":9,"value":0}]})", "f:2: event 1: \"axis\" must be from 0"},
        {header + "\n" + frame1 + "\n" + R"({"end":true,"frames":2,"events":[]})", "f:3: the closing line counts 2 frames, the file holds 1"},
        {header + "\n" + R"({"end":true,"frames":0,"events":[]})" + "\n" + frame1, "f:3: nothing may follow the closing line"},
        {header + "\n[1,2]", "f:2: each line is a JSON object"},
        {header + "\n{\"jump\":1}", "f:2: a line is a frame"},
    };
    for (const Case& c : cases) {
        try {
            RecordedSession::Parse(c.text, "f");
            // Non-fatal, so the remaining cases still run. Only RecordingError is caught below; an
            // exception of another type would end the loop and fail the test.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RecordingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what() << "\n  wanted: " << c.says;
        }
    }
    TempDir dir;
    EXPECT_THROW(RecordedSession::Load(dir.path / "missing.jsonl"), RecordingError);
}

TEST(RecordedSession, StartsFromTheRecordedProfileAndAdsSettings) {
    TempDir dir;
    std::ofstream(dir.path / "ads.json") << R"({"fill": false})";
    KeyValueStore played;
    ASSERT_TRUE(played.Open(dir.path / "played.db"));
    played.SetInt("Cash", 250);
    // 0.35 has no exact binary form, yet the check below asks for the identical float after the
    // trip through text.
    played.SetReal("Sensitivity", 0.35f);
    played.SetString("PlayerName", "Bo");
    // Takes the seed, the stored values and the ads.json in the given folder into one JSON object,
    // which becomes part of the header.
    const Json start = RecordedSession::CaptureStart(9, played, dir.path);
    Json header{{"recording", SessionRecorder::FormatName}, {"version", SessionRecorder::FormatVersion}};
    header.update(start);
    const RecordedSession s = RecordedSession::Parse(DumpJsonLine(header) + "\n", "s");

    KeyValueStore replayed;
    ASSERT_TRUE(replayed.Open(dir.path / "replay" / "profile.db"));
    // A value the recording lacks: it must be gone after the restore, which replaces the profile
    // instead of adding to it.
    replayed.SetInt("Stale", 1);
    s.RestoreProfile(replayed);
    EXPECT_EQ(replayed.Keys(), (std::vector<std::string>{"Cash", "PlayerName", "Sensitivity"}));
    EXPECT_EQ(replayed.GetInt("Cash"), 250);
    EXPECT_EQ(replayed.GetReal("Sensitivity"), 0.35f);
    EXPECT_EQ(replayed.GetString("PlayerName"), "Bo");
    s.PrepareDataFolder(dir.path / "replay");
    EXPECT_EQ(ReadAll(dir.path / "replay" / "ads.json"), R"({"fill": false})");
}

TEST(RecordedSession, PlayingStopsWhereTheWindowsLoopStopped) {
    TempDir dir;
    const std::string header = R"({"recording":"crosswind session","version":2,"seed":1,"profile":[],"ads":null})";
    // Four frames and no closing line, which Parse accepts as a session that was cut off. Frame 2
    // loses the focus, frame 3 carries the quit.
    const RecordedSession s = RecordedSession::Parse(header + "\n" + R"({"frame":1,"dt":0.5,"events":[]})" + "\n" +
                                                         R"({"frame":2,"dt":0.25,"events":[{"type":"window","event":"focus_lost"}]})" + "\n" +
                                                         R"({"frame":3,"dt":0.5,"events":[{"type":"quit"}]})" + "\n" +
                                                         R"({"frame":4,"dt":0.5,"events":[]})",
                                                     "s");
    EngineOptions options;
    options.dataDir = dir.path.string();
    options.echoLog = false;
    Engine engine(options);
    DesktopSession desktop(engine);
    std::vector<int> after;
    // Play gives the number of frames it ran: the quit among frame 3's events stops it before that
    // frame runs, so the result is 2 and frame 4 is never reached. The callback gets the numbers 1
    // and 2.
    EXPECT_EQ(s.Play(engine, desktop, [&](int n) { after.push_back(n); }), 2);
    EXPECT_EQ(after, (std::vector<int>{1, 2}));
    // A recorded frame ran even though the window had lost its focus (the loop recorded it running).
    EXPECT_TRUE(desktop.IsPaused());
    // The sum of 0.5 and 0.25 from the two frames that ran; had frame 3 run too, this would be
    // 1.25.
    EXPECT_DOUBLE_EQ(engine.GetWorld().GetTime().realTime, 0.75);
}

}  // namespace
}  // namespace cw::test
