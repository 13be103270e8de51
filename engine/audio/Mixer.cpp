/*
 * Moves voices through their clips, sums them into a stereo buffer and logs the latest plays.
 * Advance moves voice.position by elapsed seconds; with framesKeepTime off, Mix moves it too, by
 * rendering. With framesKeepTime on, Mix reads along a separate cursor, voice.heard, which Advance
 * pulls back when it strays. Public methods take the mutex because Mix may run on another thread,
 * and the Locked helpers expect it to be held. Finished voices are erased, so an unknown handle is
 * an ordinary case that changes nothing.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

namespace cw {

namespace {

// Clamps and turns NaN into the low bound, so one bad value never poisons the whole mix.
float Clamped(float value, float low, float high) {
    // NaN fails every comparison, so the negated test catches it; value < low would let it
    // through.
    if (!(value >= low)) return low;
    return std::min(value, high);
}

float CleanVolume(float volume) { return Clamped(volume, 0.0f, 16.0f); }
// Pitch 0 is allowed: the voice stands still and does not end until it is stopped or its pitch is
// raised.
float CleanPitch(float pitch) { return Clamped(pitch, 0.0f, 8.0f); }
float CleanPan(float pan) { return Clamped(pan, -1.0f, 1.0f); }

// Seconds the device's cursor may trail a voice's position while the frames keep time.
constexpr double kMaxHeardLag = 0.15;

// Shared by the const and non-const lookups; Voices is the voice vector, const or not.
template <class Voices>
auto FindVoice(Voices& voices, VoiceHandle handle) -> decltype(voices.data()) {
    const auto it = std::find_if(voices.begin(), voices.end(),
                                 [handle](const auto& v) { return v.handle == handle; });
    return it == voices.end() ? nullptr : &*it;
}

}  // namespace

// ----- voices -----------------------------------------------------------------------------

VoiceHandle Mixer::Play(const AudioClip& clip, const PlayOptions& options) {
    const std::lock_guard lock(mutex);
    // Handles count up and are not reused, so a stale one cannot reach a newer voice.
    const VoiceHandle handle = nextHandle++;
    Voice voice;
    voice.handle = handle;
    voice.clip = clip;
    voice.volume = CleanVolume(options.volume);
    voice.pitch = CleanPitch(options.pitch);
    voice.pan = CleanPan(options.pan);
    voice.loop = options.loop;
    voice.group = options.group;
    // An empty clip gets a handle and a record but no voice, so IsPlaying is false for it at once.
    if (!clip.IsEmpty()) voices.push_back(std::move(voice));

    played.push_back({clip.GetName(), clock, CleanVolume(options.volume), CleanPitch(options.pitch),
                      options.oneShot, options.loop, handle, options.sourcePath,
                      CleanVolume(options.sourceVolume.value_or(options.volume)), options.positional, nextSerial++});
    if (played.size() > MaxRecords) played.pop_front();
    return handle;
}

bool Mixer::Stop(VoiceHandle handle) {
    const std::lock_guard lock(mutex);
    const auto it = std::find_if(voices.begin(), voices.end(),
                                 [handle](const Voice& v) { return v.handle == handle; });
    if (it == voices.end()) return false;
    voices.erase(it);
    return true;
}

void Mixer::StopAll() {
    const std::lock_guard lock(mutex);
    voices.clear();
}

bool Mixer::IsPlaying(VoiceHandle handle) const {
    const std::lock_guard lock(mutex);
    const Voice* voice = FindLocked(handle);
    // SetHeld is not considered here: a voice frozen by it still counts as playing.
    return voice && !voice->paused;
}

std::optional<double> Mixer::GetPosition(VoiceHandle handle) const {
    const std::lock_guard lock(mutex);
    // Position 0 is a real answer, so a voice that is gone needs the empty optional; a paused one
    // still has a position.
    if (const Voice* voice = FindLocked(handle)) return voice->position;
    return std::nullopt;
}

std::size_t Mixer::GetVoiceCount() const {
    const std::lock_guard lock(mutex);
    return voices.size();
}

void Mixer::SetVolume(VoiceHandle handle, float volume) {
    const std::lock_guard lock(mutex);
    if (Voice* voice = FindLocked(handle)) voice->volume = CleanVolume(volume);
}

void Mixer::SetPitch(VoiceHandle handle, float pitch) {
    const std::lock_guard lock(mutex);
    if (Voice* voice = FindLocked(handle)) voice->pitch = CleanPitch(pitch);
}

void Mixer::SetPan(VoiceHandle handle, float pan) {
    const std::lock_guard lock(mutex);
    if (Voice* voice = FindLocked(handle)) voice->pan = CleanPan(pan);
}

void Mixer::SetLoop(VoiceHandle handle, bool loop) {
    const std::lock_guard lock(mutex);
    if (Voice* voice = FindLocked(handle)) voice->loop = loop;
}

void Mixer::SetPaused(VoiceHandle handle, bool paused) {
    const std::lock_guard lock(mutex);
    if (Voice* voice = FindLocked(handle)) voice->paused = paused;
}

bool Mixer::IsPaused(VoiceHandle handle) const {
    const std::lock_guard lock(mutex);
    const Voice* voice = FindLocked(handle);
    return voice && voice->paused;
}

void Mixer::SetHeld(bool value) {
    const std::lock_guard lock(mutex);
    // Freezes the voices without touching their own paused flags, so releasing the hold leaves
    // individually paused ones paused.
    held = value;
}

bool Mixer::IsHeld() const {
    const std::lock_guard lock(mutex);
    return held;
}

void Mixer::SetMasterVolume(float volume) {
    const std::lock_guard lock(mutex);
    masterVolume = CleanVolume(volume);
}

float Mixer::GetMasterVolume() const {
    const std::lock_guard lock(mutex);
    return masterVolume;
}

void Mixer::SetGroupVolume(SoundGroup group, float volume) {
    const std::lock_guard lock(mutex);
    groupVolumes[std::size_t(group) % kSoundGroups] = CleanVolume(volume);
}

float Mixer::GetGroupVolume(SoundGroup group) const {
    const std::lock_guard lock(mutex);
    return groupVolumes[std::size_t(group) % kSoundGroups];
}

float Mixer::GetHeardVolume(VoiceHandle handle) const {
    const std::lock_guard lock(mutex);
    const Voice* voice = FindLocked(handle);
    return voice ? HeardLocked(*voice) : 0.0f;
}

float Mixer::HeardLocked(const Voice& voice) const {
    // Plain product: voice 0.5, group 0.8 and master 0.5 are heard at 0.2.
    return voice.volume * groupVolumes[std::size_t(voice.group) % kSoundGroups] * masterVolume;
}

Mixer::Voice* Mixer::FindLocked(VoiceHandle handle) {
    return FindVoice(voices, handle);
}

const Mixer::Voice* Mixer::FindLocked(VoiceHandle handle) const {
    return FindVoice(voices, handle);
}

// ----- time -------------------------------------------------------------------------------

double Mixer::GetClock() const {
    const std::lock_guard lock(mutex);
    return clock;
}

void Mixer::Advance(double realSeconds) {
    // Also turns away NaN, which would otherwise spoil the clock for good.
    if (!(realSeconds > 0.0)) return;
    const std::lock_guard lock(mutex);
    // The clock runs on while held, so records made then still get distinct times.
    clock += realSeconds;
    if (held) return;
    std::erase_if(voices, [realSeconds](Voice& voice) {
        if (voice.paused) return false;
        const double length = voice.clip.GetLength();
        voice.position += realSeconds * voice.pitch;
        if (voice.position >= length) {
            if (!voice.loop) return true;
            // The remainder keeps the overshoot: a 1 s loop at 1.05 s goes on from 0.05 s, and a
            // step longer than the clip wraps as well.
            voice.position = std::fmod(voice.position, length);
        }
        // The device's cursor may trail by a buffer or two (across a loop's end too); one
        // farther off, after a stall, catches up.
        double lag = std::abs(voice.heard - voice.position);
        // Measures the short way round the loop: in a 2 s clip, heard 1.95 and position 0.05 are
        // 0.1 apart, not 1.9, so the cursor is left alone.
        if (voice.loop && length > 0.0) lag = std::min(lag, length - lag);
        if (lag > kMaxHeardLag) voice.heard = voice.position;
        return false;
    });
}

void Mixer::Mix(float* stereoOut, int frames, int sampleRate) {
    if (!stereoOut || frames <= 0) return;
    // Cleared before the other exits so that a held mixer gives silence, and because RenderLocked
    // adds to what is there.
    std::fill(stereoOut, stereoOut + 2 * static_cast<std::size_t>(frames), 0.0f);
    assert(sampleRate > 0 && "Mixer::Mix needs the device's sample rate");
    if (sampleRate <= 0) return;

    const std::lock_guard lock(mutex);
    if (framesKeepTime) {
        if (held) return;
        // A finished voice stays until Advance removes it. RenderLocked leaves the cursor unmoved
        // at the end, so without heardToEnd the next call would repeat the clip's tail.
        for (Voice& voice : voices)
            if (!voice.paused && !voice.heardToEnd)
                voice.heardToEnd = !RenderLocked(voice, voice.heard, stereoOut, frames, sampleRate);
    } else {
        clock += static_cast<double>(frames) / sampleRate;
        if (held) return;
        std::erase_if(voices, [&](Voice& voice) {
            return !voice.paused && !RenderLocked(voice, voice.position, stereoOut, frames, sampleRate);
        });
    }
    // Clamped after the sum, since voices within range can exceed it together: 0.8 + 0.7 becomes
    // 1.
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(frames); ++i)
        stereoOut[i] = std::clamp(stereoOut[i], -1.0f, 1.0f);
}

void Mixer::SetFramesKeepTime(bool value) {
    const std::lock_guard lock(mutex);
    framesKeepTime = value;
    // Mix may have left heard behind while it was moving position, so both cursors start level
    // after a switch.
    for (Voice& voice : voices) voice.heard = voice.position;
}

bool Mixer::GetFramesKeepTime() const {
    const std::lock_guard lock(mutex);
    return framesKeepTime;
}

// Adds the voice to the buffer and moves the caller's chosen cursor, in clip seconds. Returns
// false when a non-looping clip runs out; samples written so far stay in the buffer, but position
// is not updated.
bool Mixer::RenderLocked(const Voice& voice, double& position, float* stereoOut, int frames, int sampleRate) const {
    const std::span<const float> samples = voice.clip.GetSamples();
    const double count = static_cast<double>(samples.size());
    const double clipRate = voice.clip.GetSampleRate();
    // Resampling by linear interpolation: one output frame moves this many clip samples.
    const double step = clipRate / sampleRate * voice.pitch;
    // Balance rather than constant power: a centred voice plays at its full volume on both sides.
    const float gain = HeardLocked(voice);
    // Pan 0.5 gives left 0.5 and right 1: the far side is lowered and the near side is not raised.
    const float left = gain * std::min(1.0f, 1.0f - voice.pan);
    const float right = gain * std::min(1.0f, 1.0f + voice.pan);

    // Counted in fractional clip samples: a 22050 Hz clip on a 44100 Hz device at pitch 1 steps by
    // 0.5.
    double index = position * clipRate;
    for (int frame = 0; frame < frames; ++frame) {
        if (index >= count) {
            if (!voice.loop) return false;
            index = std::fmod(index, count);
        }
        const auto i0 = static_cast<std::size_t>(index);
        const double frac = index - static_cast<double>(i0);
        const float s0 = samples[i0];
        // The last sample blends into the first when looping, which keeps the seam smooth, and
        // into silence otherwise.
        const float s1 = i0 + 1 < samples.size() ? samples[i0 + 1] : (voice.loop ? samples[0] : 0.0f);
        const float s = s0 + static_cast<float>(frac) * (s1 - s0);
        stereoOut[2 * frame] += s * left;
        stereoOut[2 * frame + 1] += s * right;
        index += step;
    }
    // Catches a clip that ends exactly with the block, so it is reported now and a stored loop
    // position stays within the clip.
    if (index >= count) {
        if (!voice.loop) return false;
        index = std::fmod(index, count);
    }
    position = index / clipRate;
    return true;
}

// ----- record -----------------------------------------------------------------------------

std::vector<PlayRecord> Mixer::GetPlayed() const {
    const std::lock_guard lock(mutex);
    return {played.begin(), played.end()};
}

void Mixer::ClearPlayed() {
    const std::lock_guard lock(mutex);
    // Serials carry on from where they were, so readThrough and serials held by callers still
    // work.
    played.clear();
}

std::vector<PlayRecord> Mixer::TakeUnread() {
    const std::lock_guard lock(mutex);
    std::vector<PlayRecord> out;
    for (const PlayRecord& r : played)
        if (r.serial > readThrough) out.push_back(r);
    // Serials rise along the deque, so the last one copied is the highest. Records pushed out by
    // MaxRecords before this call are not returned.
    if (!out.empty()) readThrough = out.back().serial;
    return out;
}

std::vector<PlayRecord> Mixer::GetPlayedAfter(std::uint64_t serial) const {
    const std::lock_guard lock(mutex);
    // Walks back from the newest record, so the cost follows the number of new plays, not the
    // length of the log.
    auto first = played.end();
    while (first != played.begin() && std::prev(first)->serial > serial) --first;
    return std::vector<PlayRecord>(first, played.end());
}

std::uint64_t Mixer::GetLastSerial() const {
    const std::lock_guard lock(mutex);
    // Passing this to GetPlayedAfter later returns just the plays made since.
    return nextSerial - 1;
}

}  // namespace cw
