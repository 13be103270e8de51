// The speakers: an SDL2 audio device whose thread pulls the stereo mix from the mixer of the world
// that opened it. Without one (no sound card, CI machines) the game plays on, in silence, on the mixer's clock.
// There is one device in the process: it belongs to the world that opened it, and another
// engine's calls leave it alone (that engine plays silently, on its own mixer's clock). Each
// engine calls from its own thread; the device's own thread only ever calls the mixer.
#pragma once

namespace cw {

class Mixer;

class AudioOutput {
public:
    // Opens the default device (44100 Hz or what it offers, float stereo, about 1024 frames a
    // buffer) and hands the mixer's clock to it. False, with one Info line saying sound is off,
    // when there is no device or another engine's world has it; true at once when this world
    // has it open already.
    static bool Open();
    // Closes the device when this world has it; no mix call runs after this returns, and the frame
    // hook keeps time again.
    static void Close();
    // Closes the device when it pulls from `mixer` (a world's audio going away).
    static void CloseIfPulling(const Mixer& mixer);
    static bool IsOpen();

    // The window pauses sound while the application is paused: every voice holds its place.
    // Remembered while closed, so a device opened during a pause stays quiet until resumed; left
    // alone while another engine's world has the device.
    static void SetPaused(bool paused);
    static bool IsPaused();

    // The mixer's master gain, for a volume setting.
    static void SetMasterVolume(float volume);
    static float GetMasterVolume();

    // The device's rate in Hz, 0 while closed.
    static int GetSampleRate();
};

}  // namespace cw
