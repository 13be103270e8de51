// The shipped sound definitions build into usable clips, and a folder with a bad one is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/ClipLibrary.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

const fs::path SoundFolder = fs::path(CROSSWIND_SOURCE_ASSETS) / "sounds";

// Both bounds are in seconds and inclusive.
struct ShippedSound {
    const char* name;
    double minLength;
    double maxLength;
};

class ShippedSounds : public ::testing::TestWithParam<ShippedSound> {
protected:
    // Loaded once per suite rather than per sound. gtest counts the parameterized tests and the
    // plain TEST_F below as separate suites, so a full run loads and releases the library for
    // each.
    static void SetUpTestSuite() { library = std::make_unique<ClipLibrary>(ClipLibrary::LoadFolder(SoundFolder)); }
    static void TearDownTestSuite() { library.reset(); }
    static std::unique_ptr<ClipLibrary> library;
};

std::unique_ptr<ClipLibrary> ShippedSounds::library;

TEST_P(ShippedSounds, BuildWithASensibleLengthAndAudibleSamples) {
    const ShippedSound sound = GetParam();
    const AudioClip* clip = library->Find(sound.name);
    ASSERT_NE(clip, nullptr) << sound.name;
    EXPECT_EQ(clip->GetName(), sound.name);
    EXPECT_EQ(clip->GetSampleRate(), 44100);
    EXPECT_GE(clip->GetLength(), sound.minLength);
    EXPECT_LE(clip->GetLength(), sound.maxLength);

    // Peak and energy are gathered in one pass. std::max(peak, s) keeps the old peak when s is
    // NaN, so bad samples need the separate finite flag.
    float peak = 0.0f;
    double energy = 0.0;
    bool finite = true;
    for (const float s : clip->GetSamples()) {
        finite = finite && std::isfinite(s);
        peak = std::max(peak, std::abs(s));
        energy += static_cast<double>(s) * s;
    }
    EXPECT_TRUE(finite);
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
    // The root mean square catches a clip that is silent but for a click: one sample of 1.0 in a
    // second gives sqrt(1 / 44100), about 0.0048, and fails although its peak passes.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->GetSampleCount())), 0.005);
}

// The names do double duty as library keys and test names, so they are limited to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sounds, ShippedSounds,
    ::testing::Values(ShippedSound{"shot", 0.8, 2.5}, ShippedSound{"reload", 0.3, 1.5},
                      ShippedSound{"click", 0.02, 0.15}, ShippedSound{"typing", 0.01, 0.1},
                      ShippedSound{"alarm", 0.8, 1.5}, ShippedSound{"win", 0.6, 3.0},
                      ShippedSound{"lose", 0.6, 3.0}, ShippedSound{"footstep", 0.05, 0.4},
                      ShippedSound{"impact", 0.05, 0.6}, ShippedSound{"music", 8.0, 16.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShippedSounds, MusicLoopsWithoutASeam) {
    const auto s = library->Get("music").GetSamples();
    // The loop below reads about 2000 samples inward from both ends. This keeps the two stretches
    // apart and stops s.size() - i - 1 from wrapping below zero.
    ASSERT_GT(s.size(), 4000u);
    // Across the wrap the step should be no bigger than between ordinary neighbours near the ends.
    float step = 0.0f;
    for (std::size_t i = 1; i < 2000; ++i)
        step = std::max({step, std::abs(s[i] - s[i - 1]), std::abs(s[s.size() - i] - s[s.size() - i - 1])});
    // Twice the largest ordinary step is allowed between the last sample and the first. A bigger
    // jump would be heard as a click on each repeat.
    EXPECT_LE(std::abs(s.back() - s.front()), 2.0f * step);
}

// ----- folders ------------------------------------------------------------------------------

class ClipFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for tests within one process.
        static std::atomic<int> counter = 0;
        folder = fs::temp_directory_path() /
                 ("crosswind-clips-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load. It creates no folders, hence the create_directories call before more/inner.json.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(folder / file) << text; }

    // Returns a marker instead of failing when the folder loads, so the caller's search for the
    // expected text fails and prints it.
    std::string LoadError() const {
        try {
            ClipLibrary::LoadFolder(folder);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "(accepted)";
    }

    fs::path folder;
};

TEST_F(ClipFolder, KeysEveryDefinitionByFileStemAndSkipsOtherFiles) {
    Write("beep.json", R"({"voices": [{"wave": "sine", "frequency": 880, "duration": 0.1}]})");
    Write("thud.json", R"({"voices": [{"wave": "noise", "duration": 0.2, "lowpass": 300}]})");
    Write("notes.txt", "not a sound");
    fs::create_directories(folder / "more");
    Write("more/inner.json", R"({"voices": [{"wave": "noise", "duration": 0.2}]})");

    const ClipLibrary library = ClipLibrary::LoadFolder(folder);
    // Vector equality also checks order. The text file and the definition in the subfolder must
    // both be absent.
    EXPECT_EQ(library.GetNames(), (std::vector<std::string>{"beep", "thud"}));
    // With no length given, the clip is expected to run 0.01 s past its voice's 0.1 s duration.
    EXPECT_NEAR(library.Get("beep").GetLength(), 0.11, 0.001);
    EXPECT_FALSE(library.Has("notes"));
    // Find answers an unknown name with null, while Get throws.
    EXPECT_EQ(library.Find("inner"), nullptr);
    EXPECT_THROW(library.Get("missing"), std::out_of_range);
}

TEST_F(ClipFolder, ABadDefinitionIsRefusedNamingTheFileAndTheField) {
    // A valid neighbour does not save the folder: one bad definition refuses the whole load.
    Write("good.json", R"({"voices": [{"wave": "noise", "duration": 0.1}]})");
    Write("broken.json", R"({"voices": [{"wave": "noise", "duration": 0.1, "envelope": {"release": -1}}]})");
    const std::string error = LoadError();
    EXPECT_NE(error.find("broken.json: voices[0].envelope.release:"), std::string::npos) << error;
}

TEST_F(ClipFolder, InvalidJsonIsRefusedNamingTheFile) {
    // The comma after the last voice is what makes this invalid JSON.
    Write("typo.json", R"({"voices": [{"wave": "noise", "duration": 0.1},]})");
    const std::string error = LoadError();
    EXPECT_NE(error.find("typo.json: not valid JSON"), std::string::npos) << error;
}

TEST_F(ClipFolder, AMissingFolderIsRefusedNamingIt) {
    // TearDown removes the folder again, which is harmless because remove_all accepts a path that
    // does not exist.
    fs::remove_all(folder);
    const std::string error = LoadError();
    EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
}

}  // namespace
}  // namespace cw
