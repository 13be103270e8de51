/*
 * Builds audio clips from JSON sound definitions. FromFile reads and parses the text and hands it
 * to FromJson, which checks the whole definition before any sample is made: Reader fetches fields
 * and throws an error naming the bad one, and Parse fills a Definition with its voices. Render
 * then adds each note of each voice into one mono buffer, folds or fades what lies past the
 * length, and scales and clamps the result. Noise comes from seeded generators, so it repeats from
 * build to build.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/MessageText.h"
#include "engine/core/TextFile.h"

namespace cw {

namespace {

using nlohmann::json;

constexpr double Sr = SoundSynth::SampleRate;
// A definition is a page of JSON; anything near this size is not one.
constexpr std::size_t kMaxDefinitionBytes = std::size_t(1) << 20;
// Seconds. The exponential curve approaches zero without reaching it, so the end of the note is
// ramped down over this time.
constexpr double ExponentialEndFade = 0.003;
// Seconds of fade before the cut when the buffer runs past the clip's length.
constexpr double TruncateFade = 0.005;

// ---------------------------------------------------------------------------------------------
// Parsed definition
// ---------------------------------------------------------------------------------------------

enum class Wave { Sine, Square, Saw, Triangle, Noise };
// Adsr adds its release after the voice's duration; Exponential fits attack, decay and end fade
// inside it.
enum class EnvelopeType { Adsr, Exponential };

// Times are in seconds and sustain is a level from 0 to 1. For the exponential type, decay is the
// time to fall to a thousandth of full level.
struct Envelope {
    EnvelopeType type = EnvelopeType::Adsr;
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.01;
};

// One layer of a sound, with times in seconds. ParseVoice leaves at least one step and a repeat of
// at least 1; End relies on both, since steps.size() - 1 would wrap round on an empty list.
struct Voice {
    Wave wave = Wave::Sine;
    double start = 0.0;
    double duration = 0.0;
    // One entry per step of the sequence; each holds the frequencies sounding together (empty: a
    // rest). Without "notes" there is a single step.
    std::vector<std::vector<double>> steps;
    // Stays 0 for a voice without notes, which ParseVoice uses to tell the two kinds apart.
    double noteLength = 0.0;
    std::optional<double> frequencyEnd;
    bool exponentialSweep = true;
    double sweepTime = 0.0;
    int repeat = 1;
    // Seconds from the start of one repeat to the start of the next; a value below the sequence's
    // length makes repeats overlap.
    double interval = 0.0;
    double volume = 1.0;
    double duty = 0.5;
    // In cents, hundredths of a semitone, applied upwards to one oscillator and downwards to the
    // other.
    double detune = 0.0;
    std::uint32_t seed = 1;
    std::optional<double> lowpass;
    std::optional<double> lowpassEnd;
    Envelope envelope;

    double SoundingLength() const {
        return envelope.type == EnvelopeType::Adsr ? duration + envelope.release : duration;
    }
    // With start 0.1, interval 1 and noteLength 0.25, step 2 of repeat 1 begins at 0.1 + 1 + 0.5 =
    // 1.6 s. Both indexes count from 0.
    double StepStart(int repeatIndex, std::size_t step) const {
        return start + repeatIndex * interval + static_cast<double>(step) * noteLength;
    }
    // The last step of the last repeat starts latest, because interval and noteLength are not
    // negative. A rest in that place still counts, so a closing rest lengthens the sound.
    double End() const { return StepStart(repeat - 1, steps.size() - 1) + SoundingLength(); }
    // Seconds of sound the renderer computes for this voice: every note of every repeat for its
    // whole sounding length, overlapping or not (a rest costs nothing).
    double Work() const {
        // A chord of three, a single note and a rest make 4 notes; repeated 10 times at 0.5 s
        // each, that is 20 s of work. Noise without notes counts as one note, as its single step
        // holds a placeholder frequency.
        double notes = 0.0;
        for (const auto& step : steps) notes += static_cast<double>(step.size());
        return static_cast<double>(repeat) * notes * SoundingLength();
    }
};

// A whole sound after checking. Without length it lasts until its latest voice ends; normalize,
// when given, is the peak level the finished clip is scaled to.
struct Definition {
    std::vector<Voice> voices;
    std::optional<double> length;
    bool loop = false;
    double volume = 1.0;
    std::optional<double> normalize;
};

// Frequency of a note name such as "A4", "C#3" or "Bb2" (A4 = 440 Hz, equal temperament).
std::optional<double> NoteFrequency(const std::string& text) {
    static constexpr int Semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (text.size() < 2) return std::nullopt;
    const char letter = text[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = Semitones[letter - 'A'];
    std::size_t i = 1;
    // The semitone may leave 0 to 11 here, and the sum below carries it into the next octave: Cb4
    // becomes 60 - 1 = 59, the same note as B3.
    if (text[i] == '#') { ++semitone; ++i; }
    else if (text[i] == 'b') { --semitone; ++i; }
    const std::string octaveText = text.substr(i);
    // At most two characters, such as 4, 10 or -1, so std::stoi below cannot overflow. A name that
    // ends after its accidental, such as A#, has no octave and is refused.
    if (octaveText.empty() || octaveText.size() > 2) return std::nullopt;
    std::size_t digitsFrom = octaveText[0] == '-' ? 1 : 0;
    if (digitsFrom == octaveText.size()) return std::nullopt;
    for (std::size_t k = digitsFrom; k < octaveText.size(); ++k)
        if (octaveText[k] < '0' || octaveText[k] > '9') return std::nullopt;
    const int octave = std::stoi(octaveText);
    // A4 gives 12 x 5 + 9 = 69, the reference note, and so exactly 440 Hz; C4 gives 60, about
    // 261.6 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// ---------------------------------------------------------------------------------------------
// Reading with messages that name the source and the field
// ---------------------------------------------------------------------------------------------

enum class Bound { NonNegative, Positive, UnitClosed, UnitOpen, UnitPeak };

// Fetches typed fields from a definition. A missing key comes back as an empty optional, so the
// caller chooses the default, while a key of the wrong type or out of range throws through Fail.
class Reader {
public:
    explicit Reader(std::string source) : source(std::move(source)) {}

    // Declared noreturn so that callers which must return a value can end with it. The path is
    // left out when the fault lies with the whole definition.
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw std::runtime_error(EscapeControls(source + ": " + (path.empty() ? "" : path + ": ") + what));
    }

    // Builds the dotted path used in messages: voices[0] and wave give voices[0].wave, and a root
    // field stands alone.
    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }

    void RequireObject(const json& value, const std::string& path,
                       std::initializer_list<std::string_view> allowed) const {
        if (!value.is_object())
            Fail(path, path.empty() ? "the definition must be a JSON object" : "must be an object");
        for (const auto& [key, item] : value.items()) {
            // Any checked object may carry a comment, so no list of allowed fields needs to name
            // it.
            if (key == "comment") {
                if (!item.is_string()) Fail(Join(path, key), "must be a string");
                continue;
            }
            // Unknown keys are refused so that a misspelt field does not quietly fall back to its
            // default.
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                Fail(Join(path, key), "unknown field");
        }
    }

    std::optional<double> Number(const json& obj, std::string_view key, const std::string& path,
                                 Bound bound) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        const std::string field = Join(path, key);
        if (!it->is_number()) Fail(field, "must be a number");
        const double v = it->get<double>();
        // A json value built in code can hold NaN or infinity. NaN would also slip through
        // CheckBound, whose tests are comparisons that NaN fails.
        if (!std::isfinite(v)) Fail(field, "must be a finite number");
        CheckBound(v, bound, field);
        return v;
    }

    double Number(const json& obj, std::string_view key, const std::string& path, Bound bound,
                  double fallback) const {
        return Number(obj, key, path, bound).value_or(fallback);
    }

    double RequiredNumber(const json& obj, std::string_view key, const std::string& path,
                          Bound bound) const {
        const auto v = Number(obj, key, path, bound);
        if (!v) Fail(Join(path, key), "is required");
        return *v;
    }

    std::optional<long long> Integer(const json& obj, std::string_view key,
                                     const std::string& path) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        // Goes by how the number is stored, so 2.0 is refused although its value is whole.
        if (!it->is_number_integer()) Fail(Join(path, key), "must be a whole number");
        return it->get<long long>();
    }

    std::optional<std::string> String(const json& obj, std::string_view key,
                                      const std::string& path) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        if (!it->is_string()) Fail(Join(path, key), "must be a string");
        return it->get<std::string>();
    }

    std::optional<bool> Bool(const json& obj, std::string_view key, const std::string& path) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        if (!it->is_boolean()) Fail(Join(path, key), "must be true or false");
        return it->get<bool>();
    }

    // A frequency in Hz or a note name.
    double Frequency(const json& value, const std::string& field) const {
        if (value.is_number()) {
            const double v = value.get<double>();
            if (!std::isfinite(v) || v <= 0.0) Fail(field, "must be a frequency above 0 Hz");
            return v;
        }
        if (value.is_string()) {
            const auto f = NoteFrequency(value.get<std::string>());
            if (!f) Fail(field, "'" + value.get<std::string>() + "' is not a note name like A4, C#3 or Bb2");
            return *f;
        }
        Fail(field, "must be a frequency in Hz or a note name");
    }

private:
    void CheckBound(double v, Bound bound, const std::string& field) const {
        switch (bound) {
            case Bound::NonNegative:
                if (v < 0.0) Fail(field, "must be 0 or more");
                break;
            case Bound::Positive:
                if (v <= 0.0) Fail(field, "must be above 0");
                break;
            case Bound::UnitClosed:
                if (v < 0.0 || v > 1.0) Fail(field, "must be between 0 and 1");
                break;
            // Used for duty: at 0 or 1 a square wave would never change sign and would be a
            // constant level.
            case Bound::UnitOpen:
                if (v <= 0.0 || v >= 1.0) Fail(field, "must be between 0 and 1, exclusive");
                break;
            case Bound::UnitPeak:
                if (v <= 0.0 || v > 1.0) Fail(field, "must be above 0 and at most 1");
                break;
        }
    }

    std::string source;
};

Wave ParseWave(const Reader& reader, const json& voice, const std::string& path) {
    const auto name = reader.String(voice, "wave", path);
    const std::string field = Reader::Join(path, "wave");
    if (!name) reader.Fail(field, "is required (sine, square, saw, triangle or noise)");
    static constexpr std::pair<std::string_view, Wave> Waves[] = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"saw", Wave::Saw},
        {"triangle", Wave::Triangle}, {"noise", Wave::Noise}};
    for (const auto& [waveName, wave] : Waves)
        if (*name == waveName) return wave;
    reader.Fail(field, "unknown wave '" + *name + "' (expected sine, square, saw, triangle or noise)");
}

Envelope ParseEnvelope(const Reader& reader, const json& voice, const std::string& voicePath) {
    Envelope env;
    const auto it = voice.find("envelope");
    // A voice without an envelope gets the defaults of the struct: a 5 ms attack, full level and a
    // 10 ms release.
    if (it == voice.end()) return env;
    const std::string path = Reader::Join(voicePath, "envelope");
    const json& e = *it;
    if (!e.is_object()) reader.Fail(path, "must be an object");
    // Read before the field check because the type decides which fields are allowed: sustain and
    // release are unknown fields in an exponential envelope.
    const std::string type = reader.String(e, "type", path).value_or("adsr");
    if (type == "adsr") {
        reader.RequireObject(e, path, {"type", "attack", "decay", "sustain", "release"});
        env.type = EnvelopeType::Adsr;
        env.attack = reader.Number(e, "attack", path, Bound::NonNegative, 0.005);
        env.decay = reader.Number(e, "decay", path, Bound::NonNegative, 0.0);
        env.sustain = reader.Number(e, "sustain", path, Bound::UnitClosed, 1.0);
        env.release = reader.Number(e, "release", path, Bound::NonNegative, 0.01);
    } else if (type == "exponential") {
        reader.RequireObject(e, path, {"type", "attack", "decay"});
        env.type = EnvelopeType::Exponential;
        env.attack = reader.Number(e, "attack", path, Bound::NonNegative, 0.001);
        // Required and above 0, since EnvelopeAt divides by it without a test.
        env.decay = reader.RequiredNumber(e, "decay", path, Bound::Positive);
        env.sustain = 0.0;
        env.release = 0.0;
    } else {
        reader.Fail(Reader::Join(path, "type"), "unknown envelope '" + type + "' (expected adsr or exponential)");
    }
    return env;
}

// Reads one voice and fills in what was left out. The order matters: the default duration comes
// from noteLength, the default sweepTime from the duration, and the default interval from the
// steps. The index only serves to vary the default seed.
Voice ParseVoice(const Reader& reader, const json& v, const std::string& path, std::size_t index) {
    reader.RequireObject(v, path,
                         {"wave", "start", "duration", "frequency", "frequencyEnd", "sweep",
                          "sweepTime", "notes", "noteLength", "repeat", "interval", "volume", "duty",
                          "detune", "seed", "lowpass", "lowpassEnd", "envelope"});
    Voice voice;
    voice.wave = ParseWave(reader, v, path);
    voice.start = reader.Number(v, "start", path, Bound::NonNegative, 0.0);
    voice.volume = reader.Number(v, "volume", path, Bound::NonNegative, 1.0);
    voice.duty = reader.Number(v, "duty", path, Bound::UnitOpen, 0.5);
    voice.detune = reader.Number(v, "detune", path, Bound::NonNegative, 0.0);
    voice.envelope = ParseEnvelope(reader, v, path);
    const bool pitched = voice.wave != Wave::Noise;

    const auto notes = v.find("notes");
    if (notes != v.end()) {
        const std::string notesPath = Reader::Join(path, "notes");
        if (v.contains("frequency")) reader.Fail(Reader::Join(path, "frequency"), "cannot be used together with notes");
        if (!notes->is_array() || notes->empty()) reader.Fail(notesPath, "must be a non-empty array");
        voice.noteLength = reader.RequiredNumber(v, "noteLength", path, Bound::Positive);
        for (std::size_t i = 0; i < notes->size(); ++i) {
            const json& entry = (*notes)[i];
            const std::string entryPath = notesPath + "[" + std::to_string(i) + "]";
            std::vector<double> chord;
            // Tested before the note names, which would refuse it. The empty chord is still pushed
            // below, so the rest takes up its slot in the sequence.
            if (entry.is_string() && entry.get<std::string>() == "-") {
                // a rest
            } else if (entry.is_array()) {
                if (entry.empty()) reader.Fail(entryPath, "a chord needs at least one note (use \"-\" for a rest)");
                for (std::size_t k = 0; k < entry.size(); ++k)
                    chord.push_back(reader.Frequency(entry[k], entryPath + "[" + std::to_string(k) + "]"));
            } else {
                chord.push_back(reader.Frequency(entry, entryPath));
            }
            voice.steps.push_back(std::move(chord));
        }
    } else {
        if (v.contains("noteLength")) reader.Fail(Reader::Join(path, "noteLength"), "only means something with notes");
        double frequency = 0.0;
        if (const auto f = v.find("frequency"); f != v.end())
            frequency = reader.Frequency(*f, Reader::Join(path, "frequency"));
        else if (pitched)
            reader.Fail(Reader::Join(path, "frequency"), "is required for a " + v["wave"].get<std::string>() + " wave (or give notes)");
        // Noise may omit the frequency, but the 0 still goes in as an entry, because Render makes
        // one note per entry and an empty step would be silent.
        voice.steps.push_back({frequency});
    }

    // With notes, the duration may differ from noteLength: shorter leaves gaps, longer lets
    // neighbouring notes overlap.
    const auto duration = reader.Number(v, "duration", path, Bound::Positive);
    if (duration) voice.duration = *duration;
    else if (voice.noteLength > 0.0) voice.duration = voice.noteLength;
    else reader.Fail(Reader::Join(path, "duration"), "is required");

    // Since notes exclude frequency, this check also keeps sweeps to single-pitch voices.
    if (const auto end = v.find("frequencyEnd"); end != v.end()) {
        if (!v.contains("frequency")) reader.Fail(Reader::Join(path, "frequencyEnd"), "needs frequency to sweep from");
        voice.frequencyEnd = reader.Frequency(*end, Reader::Join(path, "frequencyEnd"));
    }
    if (const auto sweep = reader.String(v, "sweep", path)) {
        if (*sweep == "linear") voice.exponentialSweep = false;
        else if (*sweep != "exponential")
            reader.Fail(Reader::Join(path, "sweep"), "unknown sweep '" + *sweep + "' (expected exponential or linear)");
    }
    // A sweepTime shorter than the duration reaches the end pitch early and stays there.
    voice.sweepTime = reader.Number(v, "sweepTime", path, Bound::Positive, voice.duration);

    const auto repeat = reader.Integer(v, "repeat", path);
    // Checked while still a long long, so the cast to int below cannot lose anything.
    if (repeat && (*repeat < 1 || *repeat > 100000)) reader.Fail(Reader::Join(path, "repeat"), "must be between 1 and 100000");
    voice.repeat = static_cast<int>(repeat.value_or(1));
    // Four notes of 0.25 s make a 1 s sequence, so by default a repeat starts as the previous
    // sequence's last slot ends.
    const double sequenceLength = voice.noteLength > 0.0
                                      ? voice.noteLength * static_cast<double>(voice.steps.size())
                                      : voice.duration;
    voice.interval = reader.Number(v, "interval", path, Bound::Positive, sequenceLength);

    const auto seed = reader.Integer(v, "seed", path);
    // xorshift needs a non-zero state; mixing in the index keeps unseeded layers different.
    voice.seed = static_cast<std::uint32_t>(seed.value_or(static_cast<long long>(index) + 1)) * 2654435761u + 12345u;
    // The multiplier is odd, so the wrapping 32-bit arithmetic maps exactly one seed value to 0.
    if (voice.seed == 0) voice.seed = 1;

    voice.lowpass = reader.Number(v, "lowpass", path, Bound::Positive);
    voice.lowpassEnd = reader.Number(v, "lowpassEnd", path, Bound::Positive);
    if (voice.lowpassEnd && !voice.lowpass)
        reader.Fail(Reader::Join(path, "lowpassEnd"), "needs lowpass to sweep from");

    // Comes last because End needs the start, steps, repeat, interval, duration and release
    // settled.
    if (voice.End() > SoundSynth::MaxLength)
        reader.Fail(path, "sounds until " + std::to_string(voice.End()) + " s, past the " +
                              std::to_string(static_cast<int>(SoundSynth::MaxLength)) + " s a sound may last");
    return voice;
}

Definition Parse(const Reader& reader, const json& root) {
    reader.RequireObject(root, "", {"voices", "length", "loop", "volume", "normalize"});
    Definition def;
    def.length = reader.Number(root, "length", "", Bound::Positive);
    if (def.length && *def.length > SoundSynth::MaxLength)
        reader.Fail("length", "must be at most " + std::to_string(static_cast<int>(SoundSynth::MaxLength)) + " seconds");
    def.loop = reader.Bool(root, "loop", "").value_or(false);
    // Without an explicit length the release tail would count as part of the loop, leaving nothing
    // to fold back over its start.
    if (def.loop && !def.length) reader.Fail("loop", "needs length, the point where the loop wraps");
    def.volume = reader.Number(root, "volume", "", Bound::NonNegative, 1.0);
    def.normalize = reader.Number(root, "normalize", "", Bound::UnitPeak);

    const auto voices = root.find("voices");
    if (voices == root.end()) reader.Fail("voices", "is required");
    if (!voices->is_array() || voices->empty()) reader.Fail("voices", "must be a non-empty array");
    // The end time alone does not bound the cost: many repeats or chords can overlap inside it.
    double work = 0.0;
    for (std::size_t i = 0; i < voices->size(); ++i) {
        const std::string path = "voices[" + std::to_string(i) + "]";
        def.voices.push_back(ParseVoice(reader, (*voices)[i], path, i));
        const Voice& voice = def.voices.back();
        // The total is checked after each voice, so an oversized definition is refused before
        // Render allocates or computes anything.
        work += voice.Work();
        if (work > SoundSynth::MaxWork)
            reader.Fail(path, "repeat x notes x sounding length comes to " + std::to_string(voice.Work()) +
                                  " s of sound to build" +
                                  (i > 0 ? " (" + std::to_string(work) + " s with the voices before it)" : "") +
                                  ", past the " + std::to_string(static_cast<int>(SoundSynth::MaxWork)) +
                                  " s one definition may take");
    }
    return def;
}

// ---------------------------------------------------------------------------------------------
// Rendering
// ---------------------------------------------------------------------------------------------

class Noise {
public:
    // A zero state would stay zero through every shift and xor, giving a constant output.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1) {}
    // Uniform in [-1, 1); a fixed generator so every machine builds the same clip.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly. They run from 0 to 16777215, which maps to -1 up to
        // just below 1.
        return static_cast<float>((state >> 8) * (2.0 / 16777216.0) - 1.0);
    }

private:
    std::uint32_t state;
};

// Expects a phase in [0, 1), which RenderNote maintains, and returns a value from -1 to 1. Noise
// has no phase; RenderNote draws it from the generator instead.
double Oscillator(Wave wave, double phase, double duty) {
    switch (wave) {
        case Wave::Sine: return std::sin(2.0 * std::numbers::pi * phase);
        case Wave::Square: return phase < duty ? 1.0 : -1.0;
        case Wave::Saw: return 2.0 * phase - 1.0;
        // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then back down.
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Noise: return 0.0;
    }
    return 0.0;
}

// Level of a note t seconds after its start. Zero attack, decay or release never reaches a
// division: with an attack of 0, for instance, t < attack is false from the first sample.
double EnvelopeAt(const Envelope& env, double duration, double t) {
    if (env.type == EnvelopeType::Exponential) {
        double level = t < env.attack ? t / env.attack
                                      : std::pow(10.0, -3.0 * (t - env.attack) / env.decay);
        // With a duration of 0.2 s, at t = 0.1985 there are 0.0015 s left, so the level is halved.
        const double left = duration - t;
        if (left < ExponentialEndFade) level *= std::max(0.0, left / ExponentialEndFade);
        return level;
    }
    // The level before release. With attack 0.01, decay 0.1 and sustain 0.6, at 0.06 s half the
    // decay has passed and the level is 1 - 0.4 x 0.5 = 0.8.
    const auto held = [&env](double time) {
        if (time < env.attack) return time / env.attack;
        const double sinceAttack = time - env.attack;
        if (sinceAttack < env.decay) return 1.0 - (1.0 - env.sustain) * sinceAttack / env.decay;
        return env.sustain;
    };
    if (t < duration) return held(t);
    if (env.release <= 0.0) return 0.0;
    // Release starts from the level actually reached, not from sustain: a 0.05 s note with a 0.1 s
    // attack fades from 0.5, without a jump.
    return held(duration) * std::max(0.0, 1.0 - (t - duration) / env.release);
}

// Share of the gap to the input that a one-pole filter closes per sample. It stays between 0 and 1
// for a positive cutoff and nears 1 as the cutoff rises.
double LowpassCoefficient(double cutoff) {
    return 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / Sr);
}

// Renders one note of a voice starting at sample `offset` into `out`.
void RenderNote(const Voice& voice, double frequency, std::size_t offset, Noise& noise,
                std::vector<float>& out) {
    const double sounding = voice.SoundingLength();
    // Limited to the room left in the buffer. Taking the smaller of size and offset first keeps
    // the unsigned subtraction from wrapping when the offset lies past the end.
    const std::size_t count = std::min(static_cast<std::size_t>(std::lround(sounding * Sr)),
                                       out.size() - std::min(out.size(), offset));
    // Two detuned oscillators widen pads; without detune the second is silent.
    const double spread = voice.detune > 0.0 ? std::pow(2.0, voice.detune / 1200.0) : 1.0;
    // The two oscillators are halved so that their sum stays within -1 to 1. A detune of 12 puts a
    // 440 Hz note at about 443.1 and 437.0 Hz.
    const double oscGain = voice.detune > 0.0 ? 0.5 : 1.0;
    double phaseA = 0.0;
    double phaseB = 0.5;  // out of step so the pair does not start by doubling
    // Phases and filter memory are local, so each note starts afresh and chord notes do not
    // disturb one another.
    double lowA = 0.0;
    double lowB = 0.0;
    const double fixedCoefficient = voice.lowpass ? LowpassCoefficient(*voice.lowpass) : 1.0;

    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / Sr;
        double sample;
        if (voice.wave == Wave::Noise) {
            sample = noise.Next();
        } else {
            double f = frequency;
            if (voice.frequencyEnd) {
                const double u = std::min(1.0, t / voice.sweepTime);
                // Halfway from 880 to 220 Hz the exponential sweep is at 440, an equal musical
                // step each way, while the linear one is at 550.
                f = voice.exponentialSweep ? frequency * std::pow(*voice.frequencyEnd / frequency, u)
                                           : frequency + (*voice.frequencyEnd - frequency) * u;
            }
            sample = Oscillator(voice.wave, phaseA, voice.duty);
            // The pitch enters as a phase increment per sample, so a sweep bends the wave without
            // jumps. Subtracting the floor returns the phase to [0, 1) even when the step exceeds
            // a whole cycle.
            phaseA += f * spread / Sr;
            phaseA -= std::floor(phaseA);
            if (voice.detune > 0.0) {
                sample = oscGain * (sample + Oscillator(voice.wave, phaseB, voice.duty));
                phaseB += f / spread / Sr;
                phaseB -= std::floor(phaseB);
            }
        }
        if (voice.lowpass) {
            double a = fixedCoefficient;
            // The cutoff glides by equal ratios over the whole sounding length, release included;
            // sweepTime affects the pitch alone.
            if (voice.lowpassEnd)
                a = LowpassCoefficient(*voice.lowpass * std::pow(*voice.lowpassEnd / *voice.lowpass, t / sounding));
            // Two one-pole filters in series, which cut high frequencies more steeply than one.
            lowA += a * (sample - lowA);
            lowB += a * (lowA - lowB);
            sample = lowB;
        }
        // The envelope comes after the filter, so the filter's memory cannot ring on past the
        // fade. Adding rather than assigning lets notes, repeats and voices overlap.
        out[offset + i] += static_cast<float>(sample * EnvelopeAt(voice.envelope, voice.duration, t) * voice.volume);
    }
}

std::vector<float> Render(const Definition& def) {
    double extent = 0.0;
    for (const Voice& voice : def.voices) extent = std::max(extent, voice.End());
    const double length = def.length.value_or(extent);
    const std::size_t frames = static_cast<std::size_t>(std::lround(length * Sr));
    // Holds the tail past the length as well. The spare sample covers rounding, since a note's
    // start and its length are rounded separately and can together land one sample beyond the
    // rounded end.
    std::vector<float> out(std::max(frames, static_cast<std::size_t>(std::lround(extent * Sr)) + 1), 0.0f);

    for (const Voice& voice : def.voices) {
        // One generator serves all repeats of a voice, so successive noise hits differ while the
        // clip as a whole stays repeatable.
        Noise noise(voice.seed);
        for (int r = 0; r < voice.repeat; ++r)
            for (std::size_t s = 0; s < voice.steps.size(); ++s) {
                const auto offset = static_cast<std::size_t>(std::lround(voice.StepStart(r, s) * Sr));
                for (const double frequency : voice.steps[s]) RenderNote(voice, frequency, offset, noise, out);
            }
    }

    if (def.loop && frames > 0) {
        // Sound past the loop point is added onto the start, as if the previous pass were still
        // ringing: with a 2 s loop and a voice ending at 2.3 s, the last 0.3 s goes over the first
        // 0.3 s. The remainder handles tails longer than the loop.
        for (std::size_t i = frames; i < out.size(); ++i) out[i % frames] += out[i];
    } else if (out.size() > frames) {
        // Cut short by "length": fade instead of clicking.
        const auto fade = std::min(frames, static_cast<std::size_t>(TruncateFade * Sr));
        // With a fade of four samples the gains are 0.75, 0.5, 0.25 and 0, so the last one kept is
        // silent.
        for (std::size_t i = 0; i < fade; ++i)
            out[frames - fade + i] *= static_cast<float>(1.0 - static_cast<double>(i + 1) / static_cast<double>(fade));
    }
    out.resize(frames);

    float peak = 0.0f;
    for (float& s : out) {
        s *= static_cast<float>(def.volume);
        peak = std::max(peak, std::abs(s));
    }
    // The peak is taken after the volume, so normalize overrides it: a peak of 0.4 with normalize
    // 0.9 is scaled by 2.25 whatever the volume was. A silent clip keeps scale 1, which avoids
    // dividing by zero.
    const float scale = def.normalize && peak > 0.0f ? static_cast<float>(*def.normalize) / peak : 1.0f;
    for (float& s : out) s = std::clamp(s * scale, -1.0f, 1.0f);
    return out;
}

}  // namespace

AudioClip SoundSynth::FromJson(const nlohmann::json& definition, const std::string& name,
                               std::string_view source) {
    // Messages name the source when there is one and the clip's name otherwise.
    const Reader reader(source.empty() ? name : std::string(source));
    const Definition def = Parse(reader, definition);
    return AudioClip(name, SampleRate, Render(def));
}

AudioClip SoundSynth::FromFile(const std::filesystem::path& file) {
    json definition;
    try {
        definition = ParseJsonText(ReadTextFile(file, kMaxDefinitionBytes));
    } catch (const TextFileError& e) {
        // Both text and JSON failures are rethrown as std::runtime_error, the type Reader throws,
        // so callers have one kind to catch.
        throw std::runtime_error(e.what());
    } catch (const JsonTextError& e) {
        throw std::runtime_error(EscapeControls(file.string()) + ": not valid JSON at " + e.what());
    }
    // The clip is named after the file without folder or extension, so shot.json becomes shot,
    // while messages carry the full path.
    return FromJson(definition, file.stem().string(), file.string());
}

}  // namespace cw
