// ctest label: threaded (meets other threads: checked again under ThreadSanitizer)
// The mixer keeps voices on the real clock, renders them into a stereo buffer and records plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"

namespace cw {
namespace {

// Tests the mixer on its own, with clips made in memory and no world or sound device. Time passes
// either through Advance, as a frame would do it, or through Mix, which also renders interleaved
// stereo samples; the tests compare the two and then switch to the mode where frames alone keep
// time. Constant clips turn a gain into a plain sample value, while sine clips serve for peaks and
// for counting cycles. The rest covers handles, groups, the record of plays and use from two
// threads.
AudioClip Tone(double hz, double seconds, int rate = 44100) {
    // The count of samples is cut to a whole number: 0.05 s at 44100 Hz is 2205 samples.
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return AudioClip("tone", rate, std::move(s));
}

// All samples are equal, so one mixed sample gives the gain wherever it is read, and a gap shows
// up as a lower value.
AudioClip Level(float value, double seconds, const char* name = "level") {
    return AudioClip(name, 44100, std::vector<float>(static_cast<std::size_t>(seconds * 44100), value));
}

// Left and right channels of a mixed buffer.
struct Stereo {
    std::vector<float> left, right;
};

// Besides splitting the channels, this moves the mixer's time on by frames / rate seconds, unless
// frames keep time. Calls in a row therefore hear successive stretches of a voice.
Stereo MixFrames(Mixer& mixer, int frames, int rate = 44100) {
    std::vector<float> buffer(2 * static_cast<std::size_t>(frames), 7.0f);  // garbage to be overwritten
    mixer.Mix(buffer.data(), frames, rate);
    Stereo out;
    for (int i = 0; i < frames; ++i) {
        out.left.push_back(buffer[2 * i]);
        out.right.push_back(buffer[2 * i + 1]);
    }
    return out;
}

// Takes absolute values, so the negative half of a wave counts too. Silence and an empty channel
// both give 0.
float Peak(const std::vector<float>& s) {
    float peak = 0.0f;
    for (const float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

// A sine goes from negative to non-negative once per cycle, so over one second this is its
// frequency, give or take the cycle cut off at either edge. A tone that starts at zero has no
// earlier negative sample, so its first cycle is not counted.
int RisingCrossings(const std::vector<float>& s) {
    int count = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++count;
    return count;
}

// ----- time -------------------------------------------------------------------------------

class MixerPitch : public ::testing::TestWithParam<float> {};

// Checks 10 ms before and 10 ms after the expected end. At pitch 2 a one-second clip lasts 0.5 s.
TEST_P(MixerPitch, AVoiceEndsAfterItsLengthOverPitchOfRealTime) {
    const float pitch = GetParam();
    Mixer mixer;
    const VoiceHandle voice = mixer.Play(Level(0.5f, 1.0), {.pitch = pitch});
    const double lasts = 1.0 / pitch;

    mixer.Advance(lasts - 0.01);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // The position is in seconds of the clip, not of real time: with 0.01 s left at pitch 2 it is
    // 1.0 - 0.02 = 0.98.
    EXPECT_NEAR(*mixer.GetPosition(voice), 1.0 - 0.01 * pitch, 1e-9);
    mixer.Advance(0.02);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_FALSE(mixer.GetPosition(voice).has_value());
    EXPECT_EQ(mixer.GetVoiceCount(), 0u);
}

TEST_P(MixerPitch, MixingMovesTimeOnLikeAdvance) {
    const float pitch = GetParam();
    Mixer mixer;
    const VoiceHandle voice = mixer.Play(Level(0.5f, 1.0), {.pitch = pitch});
    // The voice's life in output frames: 22050 at pitch 2, 88200 at pitch 0.5. The two mixes stop
    // 441 frames, or 10 ms, short of it and then 441 past it.
    const int frames = static_cast<int>(44100 / pitch);

    MixFrames(mixer, frames - 441);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    MixFrames(mixer, 882);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    // The clock counts every frame mixed, including those after the voice has ended.
    EXPECT_NEAR(mixer.GetClock(), (frames + 441) / 44100.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Pitches, MixerPitch, ::testing::Values(1.0f, 2.0f, 0.5f));

TEST(Mixer, FrameStepsAddUpToTheClipLength) {
    Mixer mixer;
    const VoiceHandle voice = mixer.Play(Level(0.5f, 1.0));
    int frames = 0;
    // The limit of 1000 frames ends the loop if the voice never does, so the test fails instead of
    // hanging.
    while (mixer.IsPlaying(voice) && frames < 1000) {
        mixer.Advance(1.0 / 60.0);
        ++frames;
    }
    // Sixty steps of 1/60 may add up to slightly less than 1 because of rounding, so one more step
    // is allowed.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
}

TEST(Mixer, LoopingVoicesKeepPlayingAndWrap) {
    Mixer mixer;
    const VoiceHandle loop = mixer.Play(Level(0.5f, 1.0), {.pitch = 2.0f, .loop = true});
    for (int i = 0; i < 41; ++i) mixer.Advance(0.25);  // 10.25 s
    EXPECT_TRUE(mixer.IsPlaying(loop));
    // 10.25 s at pitch 2 is 20.5 s of clip. Twenty full turns drop out and leave 0.5.
    EXPECT_NEAR(*mixer.GetPosition(loop), 0.5, 1e-9);

    mixer.SetLoop(loop, false);
    // With looping off, the voice plays out its current pass: 0.5 s of clip remain, which takes
    // 0.25 s at pitch 2.
    mixer.Advance(0.3);
    EXPECT_FALSE(mixer.IsPlaying(loop));
}

TEST(Mixer, PausedVoicesHoldTheirPlace) {
    Mixer mixer;
    const VoiceHandle voice = mixer.Play(Level(0.5f, 1.0));
    mixer.Advance(0.4);
    mixer.SetPaused(voice, true);
    // Five times the clip's length, so a pause that let time through would end the voice.
    mixer.Advance(5.0);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_TRUE(mixer.IsPaused(voice));
    // A paused voice adds nothing to the mix, and the 512 frames mixed here must not move it
    // either: it is still at 0.4 below.
    EXPECT_EQ(Peak(MixFrames(mixer, 512).left), 0.0f);
    mixer.SetPaused(voice, false);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_NEAR(*mixer.GetPosition(voice), 0.4, 1e-9);
}

TEST(Mixer, StopEndsOnlyThatVoice) {
    Mixer mixer;
    const VoiceHandle a = mixer.Play(Level(0.5f, 1.0));
    const VoiceHandle b = mixer.Play(Level(0.5f, 1.0));
    EXPECT_NE(a, NoVoice);
    EXPECT_NE(a, b);

    EXPECT_TRUE(mixer.Stop(a));
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_TRUE(mixer.IsPlaying(b));
    // Stop returns true when it ended a voice. For one already stopped, or for NoVoice, it returns
    // false and does nothing else.
    EXPECT_FALSE(mixer.Stop(a));
    EXPECT_FALSE(mixer.Stop(NoVoice));

    // A new voice never takes a stopped one's handle, so a stale handle stays harmless.
    const VoiceHandle c = mixer.Play(Level(0.5f, 1.0));
    EXPECT_NE(c, a);
    EXPECT_FALSE(mixer.IsPlaying(a));

    mixer.StopAll();
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_FALSE(mixer.IsPlaying(c));
}

TEST(Mixer, MovesOnTheRealClockWhateverTheGameDoes) {
    // The mixer only knows the seconds it is given; nothing scales them.
    Mixer mixer;
    const VoiceHandle voice = mixer.Play(Level(0.5f, 1.0));
    // Zero and negative steps are ignored, so neither the voice nor the clock can be moved
    // backwards.
    mixer.Advance(0.0);
    mixer.Advance(-1.0);
    EXPECT_EQ(*mixer.GetPosition(voice), 0.0);
    EXPECT_EQ(mixer.GetClock(), 0.0);
}

// ----- rendering ----------------------------------------------------------------------------

TEST(Mixer, MixesSilenceWithNoVoicesAndSoundWithOne) {
    Mixer mixer;
    const Stereo silent = MixFrames(mixer, 1024);
    EXPECT_EQ(Peak(silent.left), 0.0f);
    EXPECT_EQ(Peak(silent.right), 0.0f);

    mixer.Play(Tone(441.0, 1.0));
    const Stereo sound = MixFrames(mixer, 1024);
    // At 441 Hz a cycle takes 100 samples, so 1024 frames hold ten cycles and are sure to reach
    // the tone's peak of 0.5.
    EXPECT_NEAR(Peak(sound.left), 0.5f, 0.01f);
    EXPECT_NEAR(Peak(sound.right), 0.5f, 0.01f);

    MixFrames(mixer, 44100);  // plays out the rest
    EXPECT_EQ(Peak(MixFrames(mixer, 1024).left), 0.0f);
}

// A recorded session: the frames alone move the voices and end them; the device only listens,
// from its own cursor, so what waits for a sound ends at the frame it does in a headless replay.
TEST(Mixer, WhileFramesKeepTimeTheDeviceOnlyListens) {
    Mixer mixer;
    mixer.SetFramesKeepTime(true);
    const VoiceHandle voice = mixer.Play(Level(0.25f, 0.1));
    // The clip is only 0.1 s long, so this mix passes its end. The voice still counts as playing
    // and the clock still reads 0, because in this mode Mix moves neither.
    EXPECT_NEAR(Peak(MixFrames(mixer, 44100).left), 0.25f, 1e-4f);  // a whole second of device buffers
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.GetClock(), 0.0);
    EXPECT_EQ(Peak(MixFrames(mixer, 1024).left), 0.0f);  // heard to its end: silent, not repeated

    mixer.Advance(0.05);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // 0.05 + 0.06 = 0.11 s, just past the clip's end by the frames' count.
    mixer.Advance(0.06);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_NEAR(mixer.GetClock(), 0.11, 1e-9);

    // A voice the device has not caught up with is heard from where the frames have it.
    const VoiceHandle late = mixer.Play(Tone(441.0, 1.0));
    mixer.Advance(0.5);
    EXPECT_NEAR(Peak(MixFrames(mixer, 1024).left), 0.5f, 0.01f);
    EXPECT_TRUE(mixer.IsPlaying(late));
    // The frames have now given it 1.01 s. The 1024 samples mixed in between added nothing to
    // that.
    mixer.Advance(0.51);
    EXPECT_FALSE(mixer.IsPlaying(late));
}

struct GainCase {
    float volume, pan, master;
    float left, right;
};

class MixerGain : public ::testing::TestWithParam<GainCase> {};

TEST_P(MixerGain, VolumePanAndMasterScaleEachSide) {
    const GainCase c = GetParam();
    Mixer mixer;
    mixer.SetMasterVolume(c.master);
    mixer.Play(Level(0.5f, 1.0), {.volume = c.volume, .pan = c.pan});
    const Stereo out = MixFrames(mixer, 256);
    // The level is constant, so the sample at 100 stands for the whole buffer.
    EXPECT_FLOAT_EQ(out.left[100], c.left);
    EXPECT_FLOAT_EQ(out.right[100], c.right);
}

INSTANTIATE_TEST_SUITE_P(Gains, MixerGain,
                         ::testing::Values(GainCase{1.0f, 0.0f, 1.0f, 0.5f, 0.5f},
                                           GainCase{0.5f, 0.0f, 1.0f, 0.25f, 0.25f},
                                           GainCase{1.0f, -1.0f, 1.0f, 0.5f, 0.0f},
                                           GainCase{1.0f, 1.0f, 1.0f, 0.0f, 0.5f},
                                           GainCase{1.0f, 0.5f, 1.0f, 0.25f, 0.5f},
                                           GainCase{1.0f, 0.0f, 0.5f, 0.25f, 0.25f},
                                           GainCase{4.0f, 0.0f, 1.0f, 1.0f, 1.0f}));  // clamped

// The music and the effects each answer to their own volume on top of the master volume, at once
// for voices already playing; a voice is heard at the product of the three.
TEST(MixerGroups, EachGroupsVolumeScalesOnlyItsOwnVoicesOnTopOfTheMaster) {
    Mixer mixer;
    const VoiceHandle music = mixer.Play(Level(0.2f, 1.0, "music"), {.group = SoundGroup::Music});
    const VoiceHandle shot = mixer.Play(Level(0.4f, 1.0, "shot"), {.volume = 0.5f});  // an effect by default
    // One mixer and the same two voices serve every row, so each change of volume has to reach
    // voices already playing. In the fourth row the music is heard at 0.5 * 0.5 = 0.25 and the
    // shot at 0.5 * 0.5 * 0.8 = 0.2.
    const struct {
        float master, music, effects;
        float musicHeard, shotHeard;
    } rows[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 0.5f},
        {1.0f, 0.5f, 1.0f, 0.5f, 0.5f},
        {1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
        {0.5f, 0.5f, 0.8f, 0.25f, 0.2f},
        {0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "master " << r.master << " music " << r.music << " effects " << r.effects);
        mixer.SetMasterVolume(r.master);
        mixer.SetGroupVolume(SoundGroup::Music, r.music);
        mixer.SetGroupVolume(SoundGroup::Effects, r.effects);
        EXPECT_FLOAT_EQ(mixer.GetHeardVolume(music), r.musicHeard);
        EXPECT_FLOAT_EQ(mixer.GetHeardVolume(shot), r.shotHeard);
        // The voices are summed, each sample level times its heard volume. The fourth row gives
        // 0.2 * 0.25 + 0.4 * 0.2 = 0.13.
        EXPECT_NEAR(MixFrames(mixer, 64).left[10], 0.2f * r.musicHeard + 0.4f * r.shotHeard, 1e-6f);
    }
    mixer.Stop(shot);
    // A handle whose voice is gone is heard at 0; asking about it is not an error.
    EXPECT_EQ(mixer.GetHeardVolume(shot), 0.0f);
    mixer.SetGroupVolume(SoundGroup::Music, -3.0f);  // held to the range, as a voice's volume is
    EXPECT_EQ(mixer.GetGroupVolume(SoundGroup::Music), 0.0f);
}

// The pitch heard is 441 * pitch whatever the two rates are. Playing a 22050 Hz clip into 44100 Hz
// output must still give 441 Hz, not 882.
struct RateCase {
    int clipRate;
    int outputRate;
    float pitch;
    double heardHz;  // of a 441 Hz tone
};

class MixerResampling : public ::testing::TestWithParam<RateCase> {};

TEST_P(MixerResampling, PitchAndRatesChangeTheFrequencyHeard) {
    const RateCase c = GetParam();
    Mixer mixer;
    mixer.Play(Tone(441.0, 4.0, c.clipRate), {.pitch = c.pitch, .loop = true});
    const Stereo out = MixFrames(mixer, c.outputRate, c.outputRate);  // one second
    EXPECT_NEAR(RisingCrossings(out.left), c.heardHz, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, MixerResampling,
                         ::testing::Values(RateCase{44100, 44100, 1.0f, 441.0}, RateCase{44100, 44100, 2.0f, 882.0},
                                           RateCase{44100, 48000, 1.0f, 441.0}, RateCase{22050, 44100, 1.0f, 441.0},
                                           RateCase{22050, 48000, 0.5f, 220.5}));

TEST(Mixer, ALoopingVoiceHasNoGapAtTheWrap) {
    Mixer mixer;
    mixer.Play(Level(0.5f, 0.1), {.loop = true});
    // 0.35 s is 15435 frames, three and a half passes of a 4410-sample clip. A single sample
    // blended with silence at a wrap would pull the minimum below 0.5.
    const Stereo out = MixFrames(mixer, 44100 * 35 / 100);
    EXPECT_EQ(*std::min_element(out.left.begin(), out.left.end()), 0.5f);
}

// ----- record -----------------------------------------------------------------------------

TEST(Mixer, RecordsWhatPlayedUntilCleared) {
    Mixer mixer;
    const VoiceHandle shot = mixer.Play(Level(0.5f, 0.2, "shot"), {.volume = 0.5f, .pitch = 2.0f, .oneShot = true});
    // At pitch 2 the 0.2 s shot lasts 0.1 s, so it is long over here, and the next play is stamped
    // 1.5 by the mixer's clock.
    mixer.Advance(1.5);
    mixer.Play(Level(0.5f, 1.0, "music"), {.volume = 0.05f, .loop = true});
    mixer.Play(AudioClip{}, {});  // nothing to hear, but it was asked for

    const std::vector<PlayRecord> played = mixer.GetPlayed();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clipName, "shot");
    EXPECT_EQ(played[0].time, 0.0);
    EXPECT_EQ(played[0].volume, 0.5f);
    EXPECT_EQ(played[0].pitch, 2.0f);
    EXPECT_TRUE(played[0].oneShot);
    EXPECT_FALSE(played[0].loop);
    EXPECT_EQ(played[0].handle, shot);
    EXPECT_FALSE(mixer.IsPlaying(shot));  // the record outlives the voice

    EXPECT_EQ(played[1].clipName, "music");
    EXPECT_DOUBLE_EQ(played[1].time, 1.5);
    EXPECT_FALSE(played[1].oneShot);
    EXPECT_TRUE(played[1].loop);
    // An empty clip gets a record but no playing voice.
    EXPECT_FALSE(mixer.IsPlaying(played[2].handle));

    // Clears the record and nothing else: the looping music plays on. The earlier copy in played
    // stays valid, so its handles can still be used.
    mixer.ClearPlayed();
    EXPECT_TRUE(mixer.GetPlayed().empty());
    EXPECT_TRUE(mixer.IsPlaying(played[1].handle));
}

TEST(Mixer, TheRecordKeepsOnlyTheNewestPlays) {
    Mixer mixer;
    const AudioClip clip = Level(0.1f, 0.01);
    for (std::size_t i = 0; i < Mixer::MaxRecords + 10; ++i) mixer.Play(clip);
    const std::vector<PlayRecord> played = mixer.GetPlayed();
    ASSERT_EQ(played.size(), Mixer::MaxRecords);
    // Handles count up by one from 1, so the last play has the handle MaxRecords + 10. Finding it
    // at the back shows that the ten oldest records were the ones dropped.
    EXPECT_EQ(played.back().handle, Mixer::MaxRecords + 10);
}

// ----- threads ----------------------------------------------------------------------------

TEST(Mixer, TheDeviceThreadMixesWhileTheGameThreadPlays) {
    Mixer mixer;
    const AudioClip clip = Tone(441.0, 0.05);
    // Both threads move time on, one by mixing and one by Advance, so which voices are alive at a
    // given moment differs from run to run. Only totals that do not depend on the interleaving are
    // checked at the end.
    std::thread device([&mixer] {
        std::vector<float> buffer(2 * 256);
        for (int i = 0; i < 400; ++i) mixer.Mix(buffer.data(), 256, 44100);
    });
    std::vector<VoiceHandle> handles;
    for (int i = 0; i < 400; ++i) {
        handles.push_back(mixer.Play(clip, {.loop = i % 7 == 0}));
        // The index i / 2 is within the list, but its voice may have ended or been stopped
        // already. At i = 0 it is the voice just started, so SetPitch below is called with a
        // stopped handle and has to put up with it.
        if (i % 3 == 0) mixer.Stop(handles[i / 2]);
        mixer.SetPitch(handles.back(), 1.5f);
        mixer.Advance(0.001);
        (void)mixer.IsPlaying(handles.front());
    }
    // Joined before the last checks, so no other thread is using the mixer while they read it.
    device.join();
    mixer.StopAll();
    EXPECT_EQ(mixer.GetVoiceCount(), 0u);
    // Each play leaves one record whether or not its voice was stopped. This total needs
    // Mixer::MaxRecords to be at least 400.
    EXPECT_EQ(mixer.GetPlayed().size(), 400u);
}

}  // namespace
}  // namespace cw
