// ctest label: threaded (meets other threads: checked again under ThreadSanitizer)
// The real sound output, through SDL's disk driver (it writes what the device plays to a file, on
// its own thread and in real time): the mix reaches the device with its gain and pan, hidden
// sources fall silent, the device alone drives the clock while open, and no device means silence
// on the frame clock.
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cw {
namespace {

constexpr int kRate = 44100;
constexpr std::uintmax_t kBufferBytes = 1024 * 2 * sizeof(float);  // one device buffer
constexpr double kFrame = 1.0 / 60.0;

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const std::string& value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (previous) setenv(name, previous->c_str(), 1);
        else unsetenv(name);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

// A clip holding one level: what the device plays of it is exactly that level times the gains.
AudioClip Level(const std::string& name, float level, double seconds) {
    return AudioClip(name, kRate, std::vector<float>(static_cast<std::size_t>(seconds * kRate), level));
}

bool WaitFor(const std::function<bool()>& done, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class AudioOutputTest : public ::testing::Test {
protected:
    AudioOutputTest() {
        AudioSystem::Attach(world);
    }
    ~AudioOutputTest() override {
        AudioOutput::Close();
        AudioOutput::SetPaused(false);
        AudioOutput::SetMasterVolume(1.0f);
    }

    // Opens the output on the disk driver, writing into this test's file.
    void OpenDisk() {
        driver.emplace("SDL_AUDIODRIVER", "disk");
        file.emplace("SDL_DISKAUDIOFILE", Raw().string());
        ASSERT_TRUE(AudioOutput::Open());
        ASSERT_EQ(AudioOutput::GetSampleRate(), kRate);
    }

    std::filesystem::path Raw() const { return dir.path / "device.raw"; }

    std::uintmax_t Bytes() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(Raw(), ec);
        return ec ? 0 : size;
    }

    // Waits until the device has written at least `bytes` in all.
    void WaitForBytes(std::uintmax_t bytes) const {
        ASSERT_TRUE(WaitFor([&] { return Bytes() >= bytes; })) << "the device wrote only " << Bytes() << " bytes";
    }

    // Interleaved left, right: everything the device played, once it is closed.
    std::vector<float> Played() const {
        std::ifstream in(Raw(), std::ios::binary);
        std::vector<float> samples(Bytes() / sizeof(float));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
        return samples;
    }

    AudioSource* MakeSource(const AudioClip& clip, bool loop) {
        AudioSystem::AddClip(clip);
        auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->clip = ClipRef{clip.GetName()};
        source->loop = loop;
        return source;
    }

    test::TempDir dir;
    std::optional<EnvVar> driver;
    std::optional<EnvVar> file;
    World world;
};

// ============================================================================================
// What the device plays
// ============================================================================================

TEST_F(AudioOutputTest, TheDevicePlaysTheMixWithItsGainPanAndSeamlessLoops) {
    // A short loop wraps many times over the capture: any gap or click at the wrap breaks the level.
    Mixer& mixer = AudioSystem::GetMixer();
    mixer.Play(Level("outputtest-loop", 0.5f, 0.05), {.loop = true, .pan = 1.0f});
    AudioOutput::SetMasterVolume(0.5f);
    EXPECT_EQ(mixer.GetMasterVolume(), 0.5f);

    OpenDisk();
    EXPECT_TRUE(AudioOutput::IsOpen());
    EXPECT_TRUE(AudioOutput::Open()) << "opening again keeps the open device";
    WaitForBytes(24 * kBufferBytes);
    AudioOutput::Close();
    EXPECT_FALSE(AudioOutput::IsOpen());
    EXPECT_EQ(AudioOutput::GetSampleRate(), 0);

    const std::vector<float> played = Played();
    // The device may write a paused buffer of silence before it starts pulling the mix.
    std::size_t first = 0;
    while (first < played.size() && played[first] == 0.0f) ++first;
    first -= first % 2;
    ASSERT_LT(first, played.size()) << "the device played only silence";
    const std::size_t frames = (played.size() - first) / 2;
    ASSERT_GT(frames, 10u * 2205u) << "the capture spans fewer than ten loops";
    std::size_t wrong = 0;
    for (std::size_t i = first; i + 1 < played.size(); i += 2)
        if (played[i] != 0.0f || played[i + 1] != 0.25f) ++wrong;
    EXPECT_EQ(wrong, 0u) << "of " << frames << " frames, expected left 0 and right 0.5 x 0.5";
}

TEST_F(AudioOutputTest, AHiddenSourceFallsSilentOnTheDevice) {
    // How the game's music switch works: the music object is hidden.
    AudioSource* source = MakeSource(Level("outputtest-music", 0.3f, 1.0), true);
    SceneObject* music = &source->GetSceneObject();
    source->Play();
    OpenDisk();
    WaitForBytes(8 * kBufferBytes);

    music->SetShown(false);
    world.Tick(kFrame);
    EXPECT_FALSE(source->IsPlaying());
    // What is on disk now was mixed before; a buffer being mixed and one held by the file's
    // own buffering may still carry the music.
    const std::uintmax_t hiddenAt = Bytes();
    const std::uintmax_t silentFrom = hiddenAt + 3 * kBufferBytes;
    WaitForBytes(silentFrom + 8 * kBufferBytes);
    AudioOutput::Close();

    const std::vector<float> played = Played();
    const auto heard = played.begin() + static_cast<std::ptrdiff_t>(hiddenAt / sizeof(float));
    EXPECT_TRUE(std::any_of(played.begin(), heard, [](float s) { return s != 0.0f; })) << "the music was never heard";
    EXPECT_TRUE(std::all_of(played.begin() + static_cast<std::ptrdiff_t>(silentFrom / sizeof(float)), played.end(),
                            [](float s) { return s == 0.0f; }))
        << "the hidden music still plays";
}

// ============================================================================================
// The clock
// ============================================================================================

TEST_F(AudioOutputTest, WhileOpenOnlyTheDeviceMovesVoicesAndPausingHoldsThem) {
    Mixer& mixer = AudioSystem::GetMixer();
    AudioSource* source = MakeSource(Level("outputtest-long", 0.1f, 20.0), false);
    source->Play();
    const auto position = [&] { return mixer.GetPosition(mixer.GetPlayed().back().handle).value_or(-1.0); };

    // Opened while the application is paused: nothing moves until it resumes.
    AudioOutput::SetPaused(true);
    OpenDisk();
    EXPECT_TRUE(AudioSystem::IsDeviceDriven());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int i = 0; i < 30; ++i) world.Tick(1.0);
    EXPECT_EQ(position(), 0.0) << "neither the paused device nor the frame hook may move the voice";

    AudioOutput::SetPaused(false);
    EXPECT_TRUE(WaitFor([&] { return position() > 0.0; })) << "the resumed device does not move the voice";
    // Thirty seconds of frames against a twenty-second clip: only the device's few real
    // milliseconds count.
    for (int i = 0; i < 30; ++i) world.Tick(1.0);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(position(), 10.0);

    AudioOutput::SetPaused(true);
    const double held = position();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(position(), held);
    EXPECT_TRUE(AudioOutput::IsPaused());

    // Closed, the frames keep time again.
    AudioOutput::Close();
    EXPECT_FALSE(AudioSystem::IsDeviceDriven());
    for (int i = 0; i < 21; ++i) world.Tick(1.0);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioOutputTest, WithoutADeviceSoundIsOffAndVoicesStillEndOnTheRealClock) {
    driver.emplace("SDL_AUDIODRIVER", "nosuchdriver");
    Log::TakeLines();
    EXPECT_FALSE(AudioOutput::Open());
    EXPECT_FALSE(AudioOutput::IsOpen());
    EXPECT_FALSE(AudioSystem::IsDeviceDriven());
    const std::vector<std::string> lines = Log::TakeLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("sound is off") != std::string::npos; }),
              1);
    // The window still forwards pauses and closes; with no device they change nothing.
    AudioOutput::SetPaused(true);
    AudioOutput::SetPaused(false);
    AudioOutput::Close();

    AudioSource* source = MakeSource(Level("outputtest-short", 0.1f, 0.5), false);
    source->Play();
    for (int i = 0; i < 24; ++i) world.Tick(kFrame);
    EXPECT_TRUE(source->IsPlaying());
    for (int i = 0; i < 12; ++i) world.Tick(kFrame);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace cw
