// Plays clips as voices without needing any device: keeps every voice's position on the real clock,
// records what played for tests, and renders a stereo mix for the audio device when there is one.
// Thread-safe: the device thread calls Mix while the game thread plays, stops and advances.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/EnumNames.h"

#include <array>

namespace cw {

// Which of the mix's volumes a voice answers to, beside the master volume: the background music,
// or every other sound (effects, clicks, voices).
enum class SoundGroup { Effects, Music };
template <>
struct EnumNames<SoundGroup> {
    static constexpr std::array<const char*, 2> names = {"Effects", "Music"};
};
inline constexpr std::size_t kSoundGroups = 2;

// Names one voice; never reused by the same mixer. 0 names no voice.
using VoiceHandle = std::uint64_t;
inline constexpr VoiceHandle NoVoice = 0;

struct PlayOptions {
    float volume = 1.0f;  // gain, clamped to [0, 16]
    float pitch = 1.0f;   // playback speed, clamped to [0, 8]; 2 plays an octave up in half the time
    bool loop = false;
    float pan = 0.0f;     // -1 left .. +1 right, clamped
    bool oneShot = false; // fire-and-forget effect rather than a source's own clip (kept in the record)
    SoundGroup group = SoundGroup::Effects;
    // For the record only: who asked for it and how.
    std::string sourcePath{};             // the playing source's object, "" when none
    std::optional<float> sourceVolume{};  // what the source asked for, before distance (else `volume`)
    bool positional = false;              // placed in 3D rather than flat
};

// One entry of the record of what played, for tests and the scenario runner.
struct PlayRecord {
    std::string clipName;
    double time = 0.0;  // the mixer's real clock when it started
    float volume = 1.0f;
    float pitch = 1.0f;
    bool oneShot = false;
    bool loop = false;
    VoiceHandle handle = NoVoice;
    std::string sourcePath{};
    float sourceVolume = 1.0f;
    bool positional = false;
    std::uint64_t serial = 0;  // counts every Play of this mixer from 1
};

class Mixer {
public:
    static constexpr std::size_t MaxRecords = 4096;

    // ----- voices -------------------------------------------------------------------------
    // Starts the clip from its beginning. An empty clip is recorded but has no voice.
    VoiceHandle Play(const AudioClip& clip, const PlayOptions& options = {});
    // Whether the voice was still there to stop.
    bool Stop(VoiceHandle handle);
    void StopAll();
    // True while the voice has not ended, been stopped or been paused.
    bool IsPlaying(VoiceHandle handle) const;
    // Seconds into its clip, or empty once the voice is gone.
    std::optional<double> GetPosition(VoiceHandle handle) const;
    std::size_t GetVoiceCount() const;

    // Changes to a live voice; a handle that is gone is ignored.
    void SetVolume(VoiceHandle handle, float volume);
    void SetPitch(VoiceHandle handle, float pitch);
    void SetPan(VoiceHandle handle, float pan);
    void SetLoop(VoiceHandle handle, bool loop);
    // A paused voice keeps its place and does not move until unpaused.
    void SetPaused(VoiceHandle handle, bool paused);
    bool IsPaused(VoiceHandle handle) const;
    // Holds every voice at once (a full-screen advert over the game): while held nothing moves
    // and the device hears silence; voices started meanwhile wait too. Each voice's own pause
    // is kept.
    void SetHeld(bool held);
    bool IsHeld() const;

    void SetMasterVolume(float volume);
    float GetMasterVolume() const;
    // The volume of one group (1 at first, clamped like a voice's), on top of the master volume;
    // it counts at once for the voices playing, as the master volume does.
    void SetGroupVolume(SoundGroup group, float volume);
    float GetGroupVolume(SoundGroup group) const;
    // What a voice is heard at: its own volume times its group's and the master volume; 0 for a
    // voice that is gone.
    float GetHeardVolume(VoiceHandle handle) const;

    // ----- time ---------------------------------------------------------------------------
    // Real seconds that have passed through Advance and Mix.
    double GetClock() const;
    // The silent mixer's frame step: moves each voice by realSeconds x pitch (real time, never the
    // game's time scale) and ends non-looping voices that pass the end of their clip.
    void Advance(double realSeconds);
    // Overwrites stereoOut (frames interleaved left, right) with the mix of the live voices,
    // resampled to sampleRate, and moves time on by frames / sampleRate.
    void Mix(float* stereoOut, int frames, int sampleRate);
    // While set, only Advance moves the clock and the voices and ends them, as in a run without a
    // device; Mix then renders each voice from a cursor of its own that follows its position.
    // A recorded session needs this: what waits for a sound ends at the frame it does in the
    // replay, whatever the device's buffers did.
    void SetFramesKeepTime(bool framesKeepTime);
    bool GetFramesKeepTime() const;

    // ----- record -------------------------------------------------------------------------
    // Every Play since the last clear, oldest first (the oldest are dropped past MaxRecords).
    std::vector<PlayRecord> GetPlayed() const;
    void ClearPlayed();
    // The records not yet taken by an earlier call (the runner's "sounds"); ClearPlayed does
    // not change what counts as taken.
    std::vector<PlayRecord> TakeUnread();
    // The records newer than `serial` (the serial of the newest one seen), oldest first; game
    // code that follows what plays (captions) keeps its own place and leaves the runner's alone.
    std::vector<PlayRecord> GetPlayedAfter(std::uint64_t serial) const;
    // The serial of the newest Play, 0 before the first.
    std::uint64_t GetLastSerial() const;

private:
    struct Voice {
        VoiceHandle handle = NoVoice;
        AudioClip clip;
        double position = 0.0;  // seconds into the clip
        float volume = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        bool loop = false;
        bool paused = false;
        SoundGroup group = SoundGroup::Effects;
        double heard = 0.0;        // the device's cursor while the frames keep time
        bool heardToEnd = false;   // the device has played it through
    };

    Voice* FindLocked(VoiceHandle handle);
    const Voice* FindLocked(VoiceHandle handle) const;
    float HeardLocked(const Voice& voice) const;
    // Adds one voice into the buffer from `position` (seconds into its clip, moved on); false
    // once a non-looping voice has played to its end.
    bool RenderLocked(const Voice& voice, double& position, float* stereoOut, int frames, int sampleRate) const;

    mutable std::mutex mutex;
    std::vector<Voice> voices;
    std::deque<PlayRecord> played;
    VoiceHandle nextHandle = 1;
    double clock = 0.0;
    float masterVolume = 1.0f;
    std::array<float, kSoundGroups> groupVolumes{1.0f, 1.0f};
    bool held = false;
    bool framesKeepTime = false;
    std::uint64_t nextSerial = 1;
    std::uint64_t readThrough = 0;
};

}  // namespace cw
