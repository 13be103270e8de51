// The speakers: an SDL2 audio device whose thread pulls the stereo mix from the mixer of the world
// that opened it. Without one (no sound card, CI machines) the game plays on, in silence, on the mixer's clock.
// Main thread only; the device's own thread only ever calls the mixer.
#pragma once

namespace cw {

class Mixer;

class AudioOutput {
public:
    // Opens the default device (44100 Hz or what it offers, float stereo, about 1024 frames a
    // buffer) and hands the mixer's clock to it. False, with one Info line saying sound is off,
    // when there is no device; true at once when it is already open.
    static bool Open();
    // Closes the device; no mix call runs after this returns, and the frame hook keeps time again.
    static void Close();
    // Closes the device when it pulls from `mixer` (a world's audio going away).
    static void CloseIfPulling(const Mixer& mixer);
    static bool IsOpen();

    // The window pauses sound while the application is paused: every voice holds its place.
    // Remembered while closed, so a device opened during a pause stays quiet until resumed.
    static void SetPaused(bool paused);
    static bool IsPaused();

    // The mixer's master gain, for a volume setting.
    static void SetMasterVolume(float volume);
    static float GetMasterVolume();

    // The device's rate in Hz, 0 while closed.
    static int GetSampleRate();
};

}  // namespace cw
