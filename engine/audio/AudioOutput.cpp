#include "engine/audio/AudioOutput.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <string>

namespace cw {

namespace {

constexpr int kWantedRate = 44100;
constexpr Uint16 kWantedFrames = 1024;  // ~23 ms: short enough for shots to feel immediate
constexpr int kChannels = 2;

struct Device {
    ~Device() {
        if (id != 0) SDL_CloseAudioDevice(id);
    }

    SDL_AudioDeviceID id = 0;
    // Read by the device thread; SDL's own hand-over is invisible to race checkers, this is not.
    std::atomic<int> rate = 0;
    // The mixer of the world that opened the device; its audio closes the device before it goes.
    std::atomic<Mixer*> mixer = nullptr;
    bool paused = false;
    // Engines on several threads may open, pause and close it; only the one whose world opened
    // it changes it, so another engine's sound (and the clock it keeps) is never touched.
    std::mutex mutex;
};

bool PullsCurrentWorld(const Device& d) { return d.mixer.load(std::memory_order_acquire) == &AudioSystem::GetMixer(); }

// With the device's lock held.
void CloseDevice(Device& d) {
    if (d.id == 0) return;
    // Waits for a buffer being mixed and stops the thread: no mix call comes after this.
    SDL_CloseAudioDevice(d.id);
    d.id = 0;
    d.rate.store(0, std::memory_order_release);
    d.mixer.store(nullptr, std::memory_order_release);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Device& GetDevice() {
    static Device device;
    return device;
}

// Runs on the device's thread.
void SDLCALL FillBuffer(void* userdata, Uint8* stream, int length) {
    const Device& d = *static_cast<const Device*>(userdata);
    const int rate = d.rate.load(std::memory_order_acquire);
    Mixer* mixer = d.mixer.load(std::memory_order_acquire);
    if (rate <= 0 || !mixer) {
        SDL_memset(stream, 0, static_cast<std::size_t>(length));
        return;
    }
    const int frames = length / static_cast<int>(kChannels * sizeof(float));
    mixer->Mix(reinterpret_cast<float*>(stream), frames, rate);
}

void SoundOff(const std::string& why) {
    Log::Info("Audio: sound is off, no audio device could be opened (" + why + "); playing silently");
}

}  // namespace

bool AudioOutput::Open() {
    Device& d = GetDevice();
    std::lock_guard lock(d.mutex);
    if (d.id != 0) {
        if (PullsCurrentWorld(d)) return true;
        Log::Info("Audio: the sound device plays another engine's game; this one plays silently");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SoundOff(SDL_GetError());
        return false;
    }

    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = kWantedFrames;
    wanted.callback = FillBuffer;
    wanted.userdata = &d;
    SDL_AudioSpec obtained{};
    // Format and channels stay ours (SDL converts if the hardware differs); the rate and buffer
    // size may be the device's, since the mixer resamples anyway.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SoundOff(why);
        return false;
    }

    // The device starts paused, so nothing is mixed before the rate is known.
    d.mixer.store(&AudioSystem::GetMixer(), std::memory_order_release);
    d.rate.store(obtained.freq, std::memory_order_release);
    d.id = id;
    AudioSystem::SetDeviceDriven(true);
    SDL_PauseAudioDevice(id, d.paused ? 1 : 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Audio: sound on (" + std::string(driver ? driver : "?") + ", " + std::to_string(obtained.freq) +
              " Hz, " + std::to_string(obtained.samples) + " frames a buffer)");
    return true;
}

void AudioOutput::Close() {
    Device& d = GetDevice();
    {
        std::lock_guard lock(d.mutex);
        if (d.id == 0 || !PullsCurrentWorld(d)) return;
        CloseDevice(d);
    }
    if (World::TryCurrent()) AudioSystem::SetDeviceDriven(false);
}

void AudioOutput::CloseIfPulling(const Mixer& mixer) {
    Device& d = GetDevice();
    {
        std::lock_guard lock(d.mutex);
        if (d.id == 0 || d.mixer.load(std::memory_order_acquire) != &mixer) return;
        CloseDevice(d);
    }
    if (World::TryCurrent()) AudioSystem::SetDeviceDriven(false);
}

bool AudioOutput::IsOpen() {
    Device& d = GetDevice();
    std::lock_guard lock(d.mutex);
    return d.id != 0;
}

void AudioOutput::SetPaused(bool paused) {
    Device& d = GetDevice();
    std::lock_guard lock(d.mutex);
    if (d.id != 0 && !PullsCurrentWorld(d)) return;  // another engine's sound
    d.paused = paused;
    // Takes the device's lock, so a buffer being mixed finishes first and no other starts.
    if (d.id != 0) SDL_PauseAudioDevice(d.id, paused ? 1 : 0);
}

bool AudioOutput::IsPaused() {
    Device& d = GetDevice();
    std::lock_guard lock(d.mutex);
    return d.paused;
}

void AudioOutput::SetMasterVolume(float volume) { AudioSystem::GetMixer().SetMasterVolume(volume); }

float AudioOutput::GetMasterVolume() { return AudioSystem::GetMixer().GetMasterVolume(); }

int AudioOutput::GetSampleRate() { return GetDevice().rate.load(std::memory_order_acquire); }

}  // namespace cw
