// The synth builds the waveforms a definition describes and refuses bad ones naming the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundSynth.h"

namespace cw {
namespace {

using nlohmann::json;

// Kept as a double so that seconds times Sr gives a fractional sample position, which the helpers
// below truncate to an index: 0.095 s is 4189.5, so sample 4189.
constexpr double Sr = SoundSynth::SampleRate;

// Malformed text throws out of json::parse and fails the calling test. The literal "test" becomes
// the clip's name, which the last test in this file reads back.
AudioClip Build(const char* text) { return SoundSynth::FromJson(json::parse(text), "test"); }

// Rising zero crossings of the samples in [from, to) seconds: a frequency estimate.
int RisingCrossings(const AudioClip& clip, double from, double to) {
    const auto s = clip.GetSamples();
    const auto begin = static_cast<std::size_t>(from * Sr);
    // Only the end is clamped to the clip. A begin past it just leaves the loop with nothing to
    // do, and the count is 0.
    const auto end = std::min(s.size(), static_cast<std::size_t>(to * Sr));
    int count = 0;
    // Starts at 1 at the earliest, because each step looks back at s[i - 1] and the index is
    // unsigned. The zero a wave starts from is therefore not counted: a 441 Hz sine has a period
    // of 100 samples and crosses near 100, 200 and so on, about 440 times in a second. Runs of
    // exact silence add nothing, since the sample before must be below zero.
    for (std::size_t i = std::max<std::size_t>(begin, 1); i < end; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++count;
    return count;
}

// Largest absolute sample in [from, to) seconds. Both ends are clamped to the clip, so a window
// that lies past the end is empty and gives 0, the same as silence.
float Peak(const AudioClip& clip, double from, double to) {
    const auto s = clip.GetSamples();
    const auto begin = std::min(s.size(), static_cast<std::size_t>(from * Sr));
    const auto end = std::min(s.size(), static_cast<std::size_t>(to * Sr));
    float peak = 0.0f;
    for (std::size_t i = begin; i < end; ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// Mean step between neighbouring samples: high for bright sound, low for dull.
double Roughness(const AudioClip& clip) {
    // The result scales with loudness as well as brightness, so compare only clips built at the
    // same volume. Samples 0, 1, 0, 1 give steps adding up to 3 and a result of 3 / 4 = 0.75. An
    // empty clip gives 0 / 0, which is NaN and fails any less-than check.
    const auto s = clip.GetSamples();
    double sum = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
    return sum / static_cast<double>(s.size());
}

// ----- pitch ------------------------------------------------------------------------------

struct PitchCase {
    const char* wave;
    // Pasted into the JSON unquoted, so a number stands bare while a note name must bring its own
    // quotes, as "\"A4\"" does.
    const char* frequency;  // as written in the definition
    // Expected crossings in one second. For notes it is the equal-tempered pitch with A4 at 440
    // Hz.
    double hz;
};

class SynthPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(SynthPitch, EveryWaveSoundsAtItsFrequencyOrNote) {
    const PitchCase c = GetParam();
    // The explicit length of 1 pins the clip to 44100 samples. Without it the default release
    // would be added after the one-second duration.
    const std::string text = std::string(R"({"length": 1, "voices": [{"wave": ")") + c.wave +
                             R"(", "frequency": )" + c.frequency + R"(, "duration": 1}]})";
    const AudioClip clip = SoundSynth::FromJson(json::parse(text), "pitch");
    EXPECT_EQ(clip.GetSampleRate(), 44100);
    EXPECT_EQ(clip.GetSampleCount(), 44100u);
    // The margin of 2 absorbs the uncounted first crossing and the last partial cycle: 13.75 Hz
    // can only show a whole number such as 13.
    EXPECT_NEAR(RisingCrossings(clip, 0.0, 1.0), c.hz, 2.0);
}

// The note rows cover a sharp, a flat and a negative octave. C#3 is 20 semitones below A4, so 440
// * 2^(-20/12) = 138.59; Bb2 is 23 below, giving 116.54; A-1 is five octaves below, so 440 / 32 =
// 13.75.
INSTANTIATE_TEST_SUITE_P(
    Waves, SynthPitch,
    ::testing::Values(PitchCase{"sine", "441", 441.0}, PitchCase{"square", "441", 441.0},
                      PitchCase{"saw", "441", 441.0}, PitchCase{"triangle", "441", 441.0},
                      PitchCase{"sine", "\"A4\"", 440.0}, PitchCase{"sine", "\"C#3\"", 138.59},
                      PitchCase{"sine", "\"Bb2\"", 116.54}, PitchCase{"sine", "\"A-1\"", 13.75}));

TEST(SoundSynth, SweepsPitchExponentiallyByDefaultOrLinearly) {
    const AudioClip exponential = Build(
        R"({"voices": [{"wave": "sine", "frequency": 200, "frequencyEnd": 800, "duration": 1,
            "envelope": {"attack": 0, "release": 0}}]})");
    const AudioClip linear = Build(
        R"({"voices": [{"wave": "sine", "frequency": 200, "frequencyEnd": 800, "sweep": "linear",
            "duration": 1, "envelope": {"attack": 0, "release": 0}}]})");
    // Crossings in a window are the frequency added up over it. With f(t) = 200 * 4^t the first
    // tenth of a second holds about 21.5 cycles and the last tenth about 74.7.
    EXPECT_NEAR(RisingCrossings(exponential, 0.0, 0.1), 21, 2);
    EXPECT_NEAR(RisingCrossings(exponential, 0.9, 1.0), 75, 2);
    // Halfway, an exponential sweep is at the geometric mean (400 Hz), a linear one at 500 Hz.
    EXPECT_NEAR(RisingCrossings(exponential, 0.45, 0.55), 40, 2);
    // The linear sweep follows 200 + 600t, so it averages 500 Hz over this tenth of a second and
    // makes 50 cycles.
    EXPECT_NEAR(RisingCrossings(linear, 0.45, 0.55), 50, 2);
}

TEST(SoundSynth, SweepHoldsTheEndFrequencyAfterSweepTime) {
    const AudioClip clip = Build(
        R"({"voices": [{"wave": "sine", "frequency": 1000, "frequencyEnd": 100, "sweepTime": 0.1,
            "duration": 1}]})");
    // From 0.1 s on the tone stays at 100 Hz, so half a second holds 50 cycles. A sweep stretched
    // over the whole second would make about 94 here.
    EXPECT_NEAR(RisingCrossings(clip, 0.5, 1.0), 50, 2);
}

// ----- envelopes, layers, filter ------------------------------------------------------------

TEST(SoundSynth, AdsrShapesTheNoteAndItsReleaseSetsTheDefaultLength) {
    // A square wave has the same magnitude at every sample, so Peak reads the envelope directly.
    // The attack ends at 0.1 s, the decay at 0.2, the sustain at 0.5 and the release at 0.7.
    const AudioClip clip = Build(
        R"({"voices": [{"wave": "square", "frequency": 1000, "duration": 0.5,
            "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})");
    // The release comes after the duration and is not taken out of it: 0.5 + 0.2 = 0.7.
    EXPECT_NEAR(clip.GetLength(), 0.7, 0.001);
    // The envelope has only reached 0.02 / 0.1 = 0.2 by the end of this window.
    EXPECT_LT(Peak(clip, 0.0, 0.02), 0.25f);           // still rising
    EXPECT_NEAR(Peak(clip, 0.095, 0.105), 1.0f, 0.03f); // top of the attack
    EXPECT_NEAR(Peak(clip, 0.25, 0.5), 0.5f, 0.01f);    // sustain
    // The release falls from the sustain level, not from 1, so at 0.6 s it is at half of 0.5. The
    // window opens a little earlier, at about 0.26, hence the wider margin.
    EXPECT_NEAR(Peak(clip, 0.595, 0.605), 0.25f, 0.02f); // halfway through the release
    EXPECT_LT(Peak(clip, 0.698, 0.7), 0.02f);
}

TEST(SoundSynth, ExponentialDecayFallsSixtyDecibelsInItsDecayTime) {
    const AudioClip clip = Build(
        R"({"voices": [{"wave": "square", "frequency": 500, "duration": 1,
            "envelope": {"type": "exponential", "attack": 0, "decay": 0.5}}]})");
    // No release is given and none is added: an exponential voice ends with its duration, unlike
    // the voices elsewhere that gain a 0.01 s default release.
    EXPECT_NEAR(clip.GetLength(), 1.0, 0.001);
    EXPECT_NEAR(Peak(clip, 0.0, 0.01), 1.0f, 0.02f);
    EXPECT_NEAR(Peak(clip, 0.25, 0.26), 0.0316f, 0.004f);  // -30 dB halfway
    // Sixty decibels down is a factor of 0.001. The sound goes on falling after the decay time, so
    // the largest sample of the window is its first.
    EXPECT_LT(Peak(clip, 0.5, 1.0), 0.0011f);
}

TEST(SoundSynth, LayersStartAtTheirOffsets) {
    const AudioClip clip = Build(
        R"({"voices": [{"wave": "sine", "frequency": 300, "start": 0.5, "duration": 0.3},
                       {"wave": "noise", "start": 0.2, "duration": 0.1, "volume": 0.5}]})");
    EXPECT_EQ(Peak(clip, 0.0, 0.2), 0.0f);
    EXPECT_GT(Peak(clip, 0.2, 0.3), 0.1f);
    // The noise ends at 0.2 + 0.1 and its default release adds 0.01, so the window opens at 0.32
    // to be clear of the tail.
    EXPECT_EQ(Peak(clip, 0.32, 0.5), 0.0f);
    EXPECT_GT(Peak(clip, 0.55, 0.8), 0.5f);
    EXPECT_NEAR(clip.GetLength(), 0.81, 0.001);  // the later layer's end, with its release
}

TEST(SoundSynth, NotesPlayInStepsWithRestsAndChords) {
    const AudioClip clip = Build(
        R"({"length": 0.6, "voices": [{"wave": "sine", "notes": ["A4", "-", ["A4", "E5"]],
            "noteLength": 0.2, "volume": 0.4, "envelope": {"attack": 0, "release": 0}}]})");
    // A4 for 0.2 s is 440 * 0.2 = 88 cycles.
    EXPECT_NEAR(RisingCrossings(clip, 0.0, 0.2), 88, 2);
    EXPECT_NEAR(Peak(clip, 0.0, 0.2), 0.4f, 0.01f);
    // The rest takes a full step of its own. Release 0 keeps the first note from ringing into it,
    // and the window opens 1 ms late to step over rounding at the boundary.
    EXPECT_EQ(Peak(clip, 0.201, 0.4), 0.0f);
    // One note alone cannot exceed its volume of 0.4, so a peak above 0.6 needs both notes of the
    // chord.
    EXPECT_GT(Peak(clip, 0.4, 0.6), 0.6f);  // two notes summed
}

TEST(SoundSynth, RepeatSpacesCopiesByInterval) {
    const AudioClip clip = Build(
        R"({"voices": [{"wave": "noise", "duration": 0.05, "repeat": 3, "interval": 0.25}]})");
    // The interval runs from start to start. The third copy begins at 2 * 0.25 = 0.5, then come
    // 0.05 of noise and 0.01 of release.
    EXPECT_NEAR(clip.GetLength(), 0.56, 0.001);
    for (const double start : {0.0, 0.25, 0.5}) {
        EXPECT_GT(Peak(clip, start, start + 0.05), 0.3f) << start;
        // For the last copy this window lies beyond the clip's end, where Peak gives 0 because it
        // is empty.
        EXPECT_EQ(Peak(clip, start + 0.061, start + 0.25), 0.0f) << start;
    }
}

TEST(SoundSynth, LowpassDullsNoiseAndSweepsItsCutoff) {
    const AudioClip raw = Build(R"({"voices": [{"wave": "noise", "duration": 1}]})");
    const AudioClip dull = Build(R"({"voices": [{"wave": "noise", "duration": 1, "lowpass": 300}]})");
    EXPECT_LT(Roughness(dull), 0.05 * Roughness(raw));

    const AudioClip opening = Build(
        R"({"voices": [{"wave": "saw", "frequency": 220, "duration": 1, "lowpass": 100, "lowpassEnd": 10000,
            "envelope": {"attack": 0, "release": 0}}]})");
    // The cutoff starts at 100 Hz, below the saw's 220 Hz fundamental, so even the lowest partial
    // is weakened at first. It ends far above it, and the wave comes through close to full height.
    EXPECT_LT(Peak(opening, 0.05, 0.15), 0.5f * Peak(opening, 0.85, 0.95));
}

TEST(SoundSynth, LoopWrapsTheTailOntoTheStart) {
    const AudioClip clip = Build(
        R"({"length": 1, "loop": true, "voices": [{"wave": "sine", "frequency": 200, "start": 0.5, "duration": 1}]})");
    EXPECT_EQ(clip.GetSampleCount(), 44100u);
    // The voice itself starts at 0.5 s, so anything heard in this window is the stretch from 1.0 s
    // on, mixed back in from sample 0.
    EXPECT_GT(Peak(clip, 0.0, 0.45), 0.9f);  // the part that ran past the end
}

TEST(SoundSynth, LengthCutsOrPadsTheSound) {
    const AudioClip cut = Build(R"({"length": 0.5, "voices": [{"wave": "sine", "frequency": 200, "duration": 2}]})");
    EXPECT_EQ(cut.GetSampleCount(), 22050u);
    // A 200 Hz sine started at phase zero has done 100 whole cycles here, and its last sample
    // would be about -0.028. Only a fade at the cut brings it under 0.01.
    EXPECT_LT(std::abs(cut.GetSamples().back()), 0.01f);  // faded, not clicked off
    const AudioClip padded = Build(R"({"length": 2, "voices": [{"wave": "sine", "frequency": 200, "duration": 0.5}]})");
    EXPECT_EQ(padded.GetSampleCount(), 88200u);
    EXPECT_EQ(Peak(padded, 0.52, 2.0), 0.0f);
}

TEST(SoundSynth, NormalizeSetsThePeakAndLoudSumsAreClamped) {
    const AudioClip normalized = Build(
        R"({"normalize": 0.5, "voices": [{"wave": "sine", "frequency": 300, "duration": 0.5, "volume": 0.1}]})");
    // The raw peak is about 0.1, so normalizing also raises quiet sounds, here by a factor of
    // about 5. The window may exceed the clip because Peak clamps it.
    EXPECT_NEAR(Peak(normalized, 0.0, 1.0), 0.5f, 1e-6f);
    const AudioClip loud = Build(
        R"({"voices": [{"wave": "square", "frequency": 300, "duration": 0.5, "volume": 3}]})");
    // Without "normalize" nothing is scaled down: a volume of 3 is cut off at exactly 1.
    EXPECT_EQ(Peak(loud, 0.0, 1.0), 1.0f);
}

TEST(SoundSynth, NoiseIsReproducibleAndTheSeedChangesIt) {
    const char* text = R"({"voices": [{"wave": "noise", "duration": 0.1}]})";
    const AudioClip a = Build(text);
    const AudioClip b = Build(text);
    const AudioClip c = Build(R"({"voices": [{"wave": "noise", "duration": 0.1, "seed": 99}]})");
    EXPECT_TRUE(std::ranges::equal(a.GetSamples(), b.GetSamples()));
    // Both clips have the same duration, so the difference lies in the samples and not in the
    // lengths.
    EXPECT_FALSE(std::ranges::equal(a.GetSamples(), c.GetSamples()));
}

// ----- bad definitions ----------------------------------------------------------------------

struct BadCase {
    const char* definition;
    const char* field;  // expected as "<source>: <field>:" in the message
};

class SynthRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(SynthRefuses, NamingTheSourceAndTheField) {
    const BadCase c = GetParam();
    // Only std::runtime_error is caught. Another exception type, such as one of the JSON library's
    // own, escapes and fails the test. FAIL returns from the function and throws nothing, so the
    // catch below does not see it.
    try {
        SoundSynth::FromJson(json::parse(c.definition), "bad", "sounds/bad.json");
        FAIL() << "accepted " << c.definition;
    } catch (const std::runtime_error& e) {
        // The colon after the field makes the match exact at that end: an error about
        // voices[0].wave does not satisfy a case that expects voices[0].
        EXPECT_NE(std::string(e.what()).find(std::string("sounds/bad.json: ") + c.field + ":"), std::string::npos)
            << e.what();
    }
}

// Indices in the field paths count from zero, and nested ones reach into chords, as notes[0][1]
// does. The misspelled "frequncy" is reported itself, ahead of the frequency that is then absent.
// A voice whose parts are valid but whose total is not is named as a whole: 59 + 2 = 61 s ends too
// late. In the two-voice case the chord costs 3 * 49 * 4 = 588 s and the noise 2 * 20 = 40 s, and
// the voice that takes the sum over the limit is blamed.
INSTANTIATE_TEST_SUITE_P(
    Definitions, SynthRefuses,
    ::testing::Values(
        BadCase{R"({})", "voices"},
        BadCase{R"({"voices": []})", "voices"},
        BadCase{R"({"voices": {"wave": "sine"}})", "voices"},
        BadCase{R"({"voices": [{"frequency": 440, "duration": 1}]})", "voices[0].wave"},
        BadCase{R"({"voices": [{"wave": "sinx", "frequency": 440, "duration": 1}]})", "voices[0].wave"},
        BadCase{R"({"voices": [{"wave": "sine", "duration": 1}]})", "voices[0].frequency"},
        BadCase{R"({"voices": [{"wave": "sine", "frequency": 0, "duration": 1}]})", "voices[0].frequency"},
        BadCase{R"({"voices": [{"wave": "sine", "frequency": true, "duration": 1}]})", "voices[0].frequency"},
        BadCase{R"({"voices": [{"wave": "sine", "frequency": 440}]})", "voices[0].duration"},
        BadCase{R"({"voices": [{"wave": "sine", "frequency": 440, "duration": -1}]})", "voices[0].duration"},
        BadCase{R"({"voices": [{"wave": "sine", "frequency": 440, "duration": "long"}]})", "voices[0].duration"},
        BadCase{R"({"voices": [{"wave": "sine", "frequncy": 440, "duration": 1}]})", "voices[0].frequncy"},
        BadCase{R"({"voices": [{"wave": "noise", "duration": 1},
                               {"wave": "noise", "duration": 1, "envelope": {"sustain": 1.5}}]})",
                "voices[1].envelope.sustain"},
        BadCase{R"({"voices": [{"wave": "noise", "duration": 1, "envelope": {"type": "adrs"}}]})",
                "voices[0].envelope.type"},
        BadCase{R"({"voices": [{"wave": "noise", "duration": 1, "envelope": {"type": "exponential"}}]})",
                "voices[0].envelope.decay"},
        BadCase{R"({"voices": [{"wave": "noise", "duration": 1, "envelope": {"type": "exponential", "decay": 1, "sustain": 0.5}}]})",
                "voices[0].envelope.sustain"},
        BadCase{R"({"voices": [{"wave": "sine", "notes": ["A4", "H4"], "noteLength": 0.1}]})", "voices[0].notes[1]"},
        BadCase{R"({"voices": [{"wave": "sine", "notes": [["A4", "C"]], "noteLength": 0.1}]})", "voices[0].notes[0][1]"},
        BadCase{R"({"voices": [{"wave": "sine", "notes": ["A4"]}]})", "voices[0].noteLength"},
        BadCase{R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 1, "sweep": "log", "frequencyEnd": 220}]})",
                "voices[0].sweep"},
        BadCase{R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 1, "repeat": 0}]})", "voices[0].repeat"},
        BadCase{R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 1, "repeat": 1.5}]})", "voices[0].repeat"},
        BadCase{R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 1, "lowpassEnd": 100}]})",
                "voices[0].lowpassEnd"},
        BadCase{R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 1, "duty": 1}]})", "voices[0].duty"},
        BadCase{R"({"voices": [{"wave": "sine", "frequency": 440, "start": 59, "duration": 2}]})", "voices[0]"},
        // Ends in time, but its overlapping repeats are 649 s of sound to build.
        BadCase{R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 59, "repeat": 11, "interval": 0.01}]})",
                "voices[0]"},
        // Each voice alone is within the budget, the chord's notes and both voices together are not.
        BadCase{R"({"voices": [{"wave": "noise", "duration": 20, "repeat": 2},
                               {"wave": "sine", "notes": [["A4", "C5", "E5"]], "noteLength": 49, "repeat": 4, "interval": 1}]})",
                "voices[1]"},
        BadCase{R"({"loop": true, "voices": [{"wave": "noise", "duration": 1}]})", "loop"},
        BadCase{R"({"length": 61, "voices": [{"wave": "noise", "duration": 1}]})", "length"},
        BadCase{R"({"normalize": 0, "voices": [{"wave": "noise", "duration": 1}]})", "normalize"},
        BadCase{R"({"volumes": 1, "voices": [{"wave": "noise", "duration": 1}]})", "volumes"}));

TEST(SoundSynth, RefusesADefinitionThatIsNotAnObject) {
    try {
        // With no third argument the clip's name stands in as the source in the message, hence
        // "list: " below.
        SoundSynth::FromJson(json::parse("[1, 2]"), "list");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("list: "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("object"), std::string::npos) << e.what();
    }
}

TEST(SoundSynth, CommentsAreAllowedAnywhere) {
    // Unknown keys are refused, as "volumes" and "frequncy" are above, so "comment" has to be let
    // through at each level: definition, voice and envelope.
    const AudioClip clip = Build(
        R"({"comment": "x", "voices": [{"comment": "y", "wave": "noise", "duration": 0.1,
            "envelope": {"comment": "z", "release": 0}}]})");
    EXPECT_EQ(clip.GetName(), "test");
    EXPECT_FALSE(clip.IsEmpty());
}

}  // namespace
}  // namespace cw
