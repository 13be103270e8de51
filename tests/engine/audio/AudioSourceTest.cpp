// Sources on scene objects play through the shared mixer on the real clock: they end after the
// clip's length (over the pitch) whatever the time scale, fall silent when hidden, and are read
// from scene files by clip name.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/scene/SceneBuilder.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace cw {
namespace {

// Checks sound sources on scene objects from end to end: a test gives a source a clip, lets time
// pass and asks the source, the shared mixer and its record of plays what happened. The fixture
// writes small clip definitions to temporary assets, then attaches the audio system to its own
// world, which moves on by ticks of a sixtieth of a second. Changed fields of a playing source are
// checked after a tick; playing, stopping and hiding take effect at once. The last tests build
// scenes from JSON text, with clip names that are accepted and refused.
constexpr double kFrame = 1.0 / 60.0;

// A clip of exactly `seconds`, as a designer would write it.
std::string Tone(double seconds) {
    // The length is written twice, for the clip and for its one voice, so the tone fills the whole
    // clip. Tone(0.5) gives "length": 0.500000 and "duration": 0.500000.
    return R"({"length": )" + std::to_string(seconds) +
           R"(, "voices": [{"wave": "sine", "frequency": 440, "duration": )" + std::to_string(seconds) + "}]}";
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        assets.Write("sounds/half.json", Tone(0.5));
        assets.Write("sounds/blip.json", Tone(0.1));
        // Valid JSON, but its voice has no duration. The refusal test at the end of the file
        // expects the error to mention that word.
        assets.Write("sounds/broken.json", R"({"voices": [{"wave": "sine", "frequency": 440}]})");
        AudioSystem::Attach(world);
    }
    ~AudioSourceTest() override {
        // The time scale is static state that outlives the fixture, so a test that leaves it at 0
        // would slow or freeze game time for the tests that run after it in the same process.
        Time::SetTimeScale(1.0f);
    }

    void Run(double seconds) {
        // Rounds to the nearest whole frame, so a quotient that lands just under an integer
        // doesn't lose one: 0.45 s is 27 ticks, and 0.55 - 0.45 is 6 more. Checks made after a Run
        // are therefore exact to a frame, not to a sample.
        for (int frames = int(std::lround(seconds / kFrame)); frames > 0; --frames) world.Tick(kFrame);
    }

    AudioSource* MakeSource(const char* clipName, const char* objectName = "Speaker") {
        SceneObject* o = world.CreateObject(objectName);
        auto* s = o->AddComponent<AudioSource>();
        // The clip is set after the component is added. That is early enough because playOnShow is
        // left off and nothing sounds until the test calls Play.
        s->clip = ClipRef{clipName};
        return s;
    }

    // Returns a vector by value, so a test can hold it as a snapshot while it goes on playing
    // sounds.
    std::vector<PlayRecord> Played() const { return AudioSystem::GetMixer().GetPlayed(); }

    // Declared before the world, so it is built first and destroyed last: the files are there for
    // as long as the world is.
    test::TempAssets assets;
    World world;
};

// ============================================================================================
// Real clock
// ============================================================================================

struct ClockCase {
    const char* name;
    float timeScale;
    float pitch;
    bool loop;
    double stillPlayingAt;  // seconds of real time
    double stoppedAt;       // negative: never
};

// GoogleTest finds this overload by name and prints the case's name in failure messages instead of
// the bytes of the struct.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class AudioSourceClock : public AudioSourceTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(AudioSourceClock, EndsAfterTheClipLengthOfRealTimeOverThePitch) {
    const ClockCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    AudioSource* source = MakeSource("half");
    source->pitch = c.pitch;
    source->loop = c.loop;
    // Play has to make the source report that it plays at once, before any tick; the assertion
    // below stops the case if it does not.
    source->Play();
    ASSERT_TRUE(source->IsPlaying());

    Run(c.stillPlayingAt);
    EXPECT_TRUE(source->IsPlaying()) << "after " << c.stillPlayingAt << " s";
    if (c.stoppedAt > 0) {
        // Runs only the difference, as the first part has already passed. For NormalSpeed that is
        // 27 frames and then 6, ending at 0.55 s.
        Run(c.stoppedAt - c.stillPlayingAt);
        EXPECT_FALSE(source->IsPlaying()) << "after " << c.stoppedAt << " s";
        // The ended voice must be gone from the mixer as well, not merely reported as finished by
        // the source.
        EXPECT_EQ(AudioSystem::GetMixer().GetVoiceCount(), 0u);
    }
}

// The clip lasts 0.5 s, so it ends at 0.5 / pitch: 0.5 s, 0.25 s at pitch 2 and 1.0 s at pitch
// 0.5. Each pair of times brackets that end by 0.05 s, three frames either way. The time scale
// varies from 0 to 3 without moving the end. Looping is checked once, after 2 s, by when the clip
// has gone round four times.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSourceClock,
    ::testing::Values(ClockCase{"NormalSpeed", 1.0f, 1.0f, false, 0.45, 0.55},
                      ClockCase{"GamePaused", 0.0f, 1.0f, false, 0.45, 0.55},
                      ClockCase{"SlowMotion", 0.25f, 1.0f, false, 0.45, 0.55},
                      ClockCase{"FastForward", 3.0f, 1.0f, false, 0.45, 0.55},
                      ClockCase{"DoublePitch", 0.0f, 2.0f, false, 0.2, 0.3},
                      ClockCase{"HalfPitch", 1.0f, 0.5f, false, 0.95, 1.05},
                      ClockCase{"Looping", 0.0f, 1.0f, true, 2.0, -1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PlayStartsOverAndStopAndPauseSilenceIt) {
    AudioSource* source = MakeSource("half");
    source->Play();
    Run(0.3);
    source->Play();  // replaces the first voice from the start
    Run(0.3);
    // By now 0.6 s have passed since the first Play, more than the clip's length, but the second
    // voice is only 0.3 s in. The count of one shows that the first voice was replaced, not
    // layered under.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(AudioSystem::GetMixer().GetVoiceCount(), 1u);

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Twice the clip's length goes by, so a source that kept moving while paused would have
    // nothing left to resume.
    Run(1.0);
    source->Resume();
    EXPECT_TRUE(source->IsPlaying()) << "a paused clip keeps its place";
    // The clip was paused at 0.3 s, so another 0.3 s takes it past its end at 0.5 s.
    Run(0.3);
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioSystem::GetMixer().GetVoiceCount(), 0u);
}

// ============================================================================================
// Activity
// ============================================================================================

TEST_F(AudioSourceTest, HidingTheObjectOrDisablingTheSourceStopsItsVoices) {
    // Each case pairs a way to silence the source with the way to undo it. The lambdas capture
    // nothing, so they convert to plain function pointers.
    struct Case {
        const char* name;
        void (*hide)(AudioSource&);
        void (*show)(AudioSource&);
    };
    const Case cases[] = {
        {"object hidden", [](AudioSource& s) { s.GetSceneObject().SetShown(false); },
         [](AudioSource& s) { s.GetSceneObject().SetShown(true); }},
        {"parent hidden", [](AudioSource& s) { s.GetSceneObject().GetParent()->SetShown(false); },
         [](AudioSource& s) { s.GetSceneObject().GetParent()->SetShown(true); }},
        {"component disabled", [](AudioSource& s) { s.SetEnabled(false); }, [](AudioSource& s) { s.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds its own parent and child and destroys them at the end, so each one
        // starts with no voices in the mixer. The parent is needed by the case that hides the
        // source through it.
        SceneObject* parent = world.CreateObject("Music");
        SceneObject* holder = world.CreateObject("Player", parent);
        auto* source = holder->AddComponent<AudioSource>();
        source->clip = ClipRef{"half"};
        source->loop = true;
        source->Play();
        // A one-shot runs beside the looping clip, because hiding must end both. Stop, by
        // contrast, leaves one-shots sounding.
        source->PlayOnce(ClipRef{"blip"});
        ASSERT_EQ(AudioSystem::GetMixer().GetVoiceCount(), 2u);

        // No tick runs between this and the checks below, so hiding has to silence the voices
        // itself rather than wait for the next frame.
        c.hide(*source);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(AudioSystem::GetMixer().GetVoiceCount(), 0u) << "the voices are stopped, not only reported stopped";
        source->Play();  // refused while hidden
        EXPECT_EQ(AudioSystem::GetMixer().GetVoiceCount(), 0u);

        c.show(*source);
        EXPECT_FALSE(source->IsPlaying()) << "without playOnShow, showing it again plays nothing";
        world.DestroyImmediate(parent);
    }
}

TEST_F(AudioSourceTest, PlayOnShowPlaysWhenFirstShownAndEachTimeItIsShownAgain) {
    SceneObject* holder = world.CreateObject("Music");
    // Hidden before the component is added, so the clip and playOnShow are in place by the time
    // the object is first shown.
    holder->SetShown(false);
    auto* source = holder->AddComponent<AudioSource>();
    source->clip = ClipRef{"half"};
    source->loop = true;
    source->playOnShow = true;
    EXPECT_TRUE(Played().empty()) << "an object hidden from the start plays nothing";

    holder->SetShown(true);
    EXPECT_TRUE(source->IsPlaying());
    holder->SetShown(false);
    holder->SetShown(true);
    EXPECT_TRUE(source->IsPlaying());
    // Two plays are on record but one voice is alive: hiding ended the first, and the second
    // showing started a new one.
    EXPECT_EQ(Played().size(), 2u);
    EXPECT_EQ(AudioSystem::GetMixer().GetVoiceCount(), 1u);
}

// ============================================================================================
// One-shots
// ============================================================================================

TEST_F(AudioSourceTest, OneShotsAreRecordedAsSuchAndOutliveStop) {
    AudioSource* source = MakeSource("half");
    source->volume = 0.5f;
    source->Play();
    source->PlayOnce(ClipRef{"blip"}, 0.4f);
    source->PlayOnce(ClipRef{"blip"});

    const auto played = Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clipName, "half");
    EXPECT_FALSE(played[0].oneShot);
    EXPECT_EQ(played[1].clipName, "blip");
    EXPECT_TRUE(played[1].oneShot);
    // A one-shot's own volume is multiplied by the source's: 0.4 * 0.5 = 0.2. The next one gives
    // none, so it is recorded at the source's 0.5.
    EXPECT_FLOAT_EQ(played[1].volume, 0.2f);
    EXPECT_FLOAT_EQ(played[2].volume, 0.5f);

    source->Stop();
    EXPECT_EQ(AudioSystem::GetMixer().GetVoiceCount(), 2u) << "Stop ends the source's clip only";
    EXPECT_FALSE(source->IsPlaying());
    // Nine frames, enough for the 0.1 s one-shots to end without help.
    Run(0.15);
    EXPECT_EQ(AudioSystem::GetMixer().GetVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayClipAtPointRemovesItsTemporaryObjectOnceTheClipEndsInRealTime) {
    Time::SetTimeScale(0.0f);  // a game-time delay would never come
    AudioSource::PlayAt(ClipRef{"half"}, {3, 0, 4}, 0.7f);
    SceneObject* temporary = world.Find("One shot audio");
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetTransform().GetPosition(), glm::vec3(3, 0, 4));
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].clipName, "half");

    // At 0.4 s the half-second clip still sounds and its object must exist; 0.2 s later, at 0.6 s,
    // both are over.
    Run(0.4);
    EXPECT_NE(world.Find("One shot audio"), nullptr);
    Run(0.2);
    EXPECT_EQ(world.Find("One shot audio"), nullptr);

    AudioSource::PlayAt(ClipRef{"missing"}, {0, 0, 0});
    EXPECT_EQ(world.Find("One shot audio"), nullptr) << "no clip, no object";
}

// ============================================================================================
// Volume and position reach the voice
// ============================================================================================

// Peak of each channel over a short mix of whatever plays.
struct Loudness {
    float left = 0, right = 0;
};
// Mixing moves the voices on, so each call also uses up 256 / 44100 s, about 6 ms, of whatever
// plays. Samples are interleaved, left at 2 * i and right at 2 * i + 1.
Loudness Listen() {
    std::vector<float> buffer(2 * 256);
    AudioSystem::GetMixer().Mix(buffer.data(), 256, 44100);
    Loudness out;
    for (std::size_t i = 0; i < 256; ++i) {
        out.left = std::max(out.left, std::fabs(buffer[2 * i]));
        out.right = std::max(out.right, std::fabs(buffer[2 * i + 1]));
    }
    return out;
}

TEST_F(AudioSourceTest, VolumeMuteAndPositionFollowThePlayingSource) {
    // Every sample is 0.5, so the peak heard depends on the gains alone and not on where in the
    // clip the mix happens to start.
    AudioSystem::AddClip(AudioClip("flat", 44100, std::vector<float>(44100 * 5, 0.5f)));
    SceneObject* ears = world.CreateObject("Camera");
    ears->AddComponent<AudioListener>();
    AudioSource* source = MakeSource("flat");
    source->loop = true;
    source->Play();
    // Ticked before listening, here and after each change below, so that the source's current
    // fields and position have reached its voice.
    world.Tick(kFrame);
    const Loudness flat = Listen();
    ASSERT_GT(flat.left, 0.0f);
    EXPECT_FLOAT_EQ(flat.left, flat.right) << "a 2D source is centred";

    source->mute = true;
    world.Tick(kFrame);
    EXPECT_EQ(Listen().left, 0.0f);
    source->mute = false;
    source->volume = 0.5f;
    world.Tick(kFrame);
    EXPECT_NEAR(Listen().left, 0.5f * flat.left, 1e-4f);

    // Fully 3D: to the listener's right, then far to its left after the listener turns round.
    source->volume = 1.0f;
    source->positionalMix = 1.0f;
    source->GetTransform().SetPosition({5, 0, 0});
    world.Tick(kFrame);
    const Loudness right = Listen();
    EXPECT_GT(right.right, right.left);
    // The listener turns half round about the vertical, so a source on +x, until now to its right,
    // is on its left. Moving that source from 5 to 40 units tests distance in the same step.
    ears->GetTransform().SetEulerAngles({0, 180, 0});
    source->GetTransform().SetPosition({40, 0, 0});
    world.Tick(kFrame);
    const Loudness farLeft = Listen();
    EXPECT_GT(farLeft.left, farLeft.right);
    // The two channels are added because the louder side has changed; comparing one channel would
    // mix panning up with distance.
    EXPECT_LT(farLeft.left + farLeft.right, right.left + right.right) << "further is quieter";
}

// ============================================================================================
// Scene files
// ============================================================================================

std::vector<std::shared_ptr<SceneObject>> BuildScene(const std::string& fields) {
    // Wraps the given fields, a complete JSON object as text, in a scene with one object called
    // Radio. A SceneError thrown in here goes straight to the caller, which is how the refusal
    // test gets its messages.
    SceneBuilder builder("scenes/Test.json");
    auto roots = builder.BuildScene(Json::parse(R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "fields": )" +
                                                fields + "}]}]}"));
    builder.Finish();
    return roots;
}

TEST_F(AudioSourceTest, AScenePlaysItsSourceByClipNameAndHandler) {
    world.AttachRoots(world.CreateScene("Test", 0),
                      BuildScene(R"({"clip": "clip:half", "volume": 0.25, "loop": true, "playOnShow": true,
                                     "group": "Music"})"));
    auto* source = world.Find("Radio")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(Played().at(0).volume, 0.25f);
    EXPECT_TRUE(Played().at(0).loop);
    // It answers to the music's volume, its one-shots too; the effects' leaves it alone.
    Mixer& mixer = AudioSystem::GetMixer();
    mixer.SetGroupVolume(SoundGroup::Music, 0.5f);
    mixer.SetGroupVolume(SoundGroup::Effects, 0.0f);
    source->PlayOnce(ClipRef{"blip"});
    // The source's 0.25 times the music's 0.5 is 0.125. The one-shot gives the same figure because
    // it inherits both the source's volume and its group; as an effect it would be heard at 0.
    EXPECT_FLOAT_EQ(mixer.GetHeardVolume(Played().at(0).handle), 0.125f);
    EXPECT_FLOAT_EQ(mixer.GetHeardVolume(Played().at(1).handle), 0.125f);

    const TypeInfo& type = source->GetType();
    // Called by name through the type's table of handlers, with no argument, instead of through
    // the C++ method.
    type.FindHandler("Stop", ArgKind::None)->call(*source, {});
    EXPECT_FALSE(source->IsPlaying());
    type.FindHandler("Play", ArgKind::None)->call(*source, {});
    EXPECT_TRUE(source->IsPlaying());
    // The field reads back with its "clip:" prefix, in the same form as the scene file gives it.
    EXPECT_EQ(type.FindField("clip")->get(*source), Json("clip:half"));
}

TEST_F(AudioSourceTest, AClipWithoutAUsableDefinitionIsRefusedNamingTheFieldAndTheClip) {
    struct Case {
        const char* fields;
        std::vector<std::string> mentions;
    };
    // The cases are a name with no file, a path that climbs out of the sounds folder, a name
    // without its prefix, a value that is not text, and a file that exists but has an unusable
    // definition. The first also checks that the message names the scene, the object and the
    // field.
    const Case cases[] = {
        {R"({"clip": "clip:nope"})", {"scenes/Test.json", "Radio", "clip", "no sound definition named 'nope' in assets/sounds"}},
        {R"({"clip": "clip:../scenes/Test"})", {"no sound definition named '../scenes/Test'"}},
        {R"({"clip": "half"})", {"clip", "expected a clip \"clip:name\""}},
        {R"({"clip": 3})", {"clip", "expected a clip"}},
        {R"({"clip": "clip:broken"})", {"clip", "'broken' is refused", "duration"}},
    };
    for (const Case& c : cases) {
        try {
            BuildScene(c.fields);
            ADD_FAILURE() << "accepted " << c.fields;
        } catch (const SceneError& e) {
            const std::string message = e.what();
            for (const auto& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << "'" << m << "' missing in: " << message;
        }
    }
    // A null clip is a valid setting, unlike a name that can't be found, and the scene builds
    // without error.
    EXPECT_NO_THROW(BuildScene(R"({"clip": null})"));
}

}  // namespace
}  // namespace cw
