// Turns a designer-editable JSON sound definition into an AudioClip (mono, 44100 Hz) at load time,
// so the game ships no binary recordings. A bad definition is refused naming the file and the field.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"

namespace cw {

// Definition format (every object may also carry a "comment" string; any other unknown key is an
// error, so a typo never silently does nothing):
//
//   top level
//     "voices"     array, required, not empty: the layers, summed
//     "length"     seconds (0, 60]; default: until the last voice has died away
//     "loop"       bool, default false; needs "length": sound past the end wraps onto the start,
//                  so a looping clip has no seam
//     "volume"     gain >= 0 applied to the sum, default 1
//     "normalize"  peak (0, 1]: scale the result so its loudest sample is this; default off
//     The result is clamped to [-1, 1].
//     All voices together may make at most MaxWork seconds of sound to build (each voice's
//     repeat x notes, chords counted per note, x the note's sounding length), so no definition
//     can stall loading however its repeats overlap.
//
//   voice
//     "wave"       "sine" | "square" | "saw" | "triangle" | "noise", required
//     "start"      offset in seconds >= 0, default 0
//     "duration"   seconds > 0 that the note is held (the release of an ADSR follows it);
//                  required unless "noteLength" gives it
//     "frequency"  Hz > 0 or a note name ("A4" = 440 Hz, "C#3", "Bb2"); ignored by noise;
//                  required for pitched waves unless "notes" is given
//     "frequencyEnd", "sweep", "sweepTime"
//                  pitch sweep from "frequency" to "frequencyEnd" over "sweepTime" seconds
//                  (default: the duration), "sweep" is "exponential" (default) or "linear"
//     "notes"      sequence instead of "frequency": each entry a frequency, a note name, an array
//                  of them (a chord) or "-" (a rest); entry i starts at start + i * noteLength
//     "noteLength" seconds > 0 per entry of "notes", required with "notes"
//     "repeat"     count >= 1 of the whole voice (or note sequence), default 1
//     "interval"   seconds > 0 between repeats; default: the sequence's length, or the duration
//     "volume"     gain >= 0, default 1
//     "duty"       (0, 1) high part of a square wave, default 0.5
//     "detune"     cents >= 0: two oscillators at +/- this, for a wider pad; default 0
//     "seed"       integer seed of the noise, default from the voice's index (clips are reproducible)
//     "lowpass"    cutoff Hz > 0 of a two-pole low-pass; "lowpassEnd" sweeps it (exponentially)
//                  over the sounding length of each note
//     "envelope"   object, default a plain gate with 5 ms attack and 10 ms release:
//       "type"     "adsr" (default) | "exponential"
//       adsr:        "attack" >= 0 (0.005), "decay" >= 0 (0), "sustain" [0, 1] (1),
//                    "release" >= 0 (0.01); the note sounds for duration + release
//       exponential: "attack" >= 0 (0.001), "decay" > 0 required: seconds to fall by 60 dB;
//                    the note sounds for its duration, ending with a 3 ms fade
class SoundSynth {
public:
    static constexpr int SampleRate = 44100;
    static constexpr double MaxLength = 60.0;
    static constexpr double MaxWork = 600.0;  // seconds of voice sound per definition

    // Builds the clip named `name`. Errors throw std::runtime_error
    // "<source>: <field path>: <what is wrong>", source defaulting to the name.
    static AudioClip FromJson(const nlohmann::json& definition, const std::string& name,
                              std::string_view source = {});
    // Reads and builds one definition file; the clip is named after the file's stem.
    static AudioClip FromFile(const std::filesystem::path& file);
};

}  // namespace cw
