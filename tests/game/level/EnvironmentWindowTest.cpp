// ctest label: window (opens a display and an OpenGL context)
// One story level in each of the ten environments, drawn in a real (hidden) window after its
// briefing: each view has detail, and no two environments look alike. The pictures are kept as
// PNGs in $CROSSWIND_ARTEFACTS (or crosswind-environments in the temporary folder) for a person to
// look at. Skipped without a display.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/level/GameStateManager.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/support/TempAssets.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace cw {
namespace {

using test::HasDisplay;

std::filesystem::path ArtefactFolder() {
    const char* chosen = std::getenv("CROSSWIND_ARTEFACTS");
    std::filesystem::path folder = chosen && *chosen ? std::filesystem::path(chosen)
                                                     : std::filesystem::temp_directory_path() / "crosswind-environments";
    std::filesystem::create_directories(folder);
    return folder;
}

// A story one level set in each environment, in the order of the Environment enumeration.
struct Place {
    const char* environment;
    int level;
};
constexpr Place kPlaces[] = {{"Airport", 1}, {"Train", 3},        {"Stadium", 5},    {"Port", 4},
                             {"CircularRace", 8}, {"Military", 7}, {"F1RaceTrack", 9}, {"Space", 10},
                             {"HotWheelRace", 11}, {"City", 6}};

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kColumns = 4;
constexpr int kRows = 3;

// What a view is made of: the mean colour of each cell of a 4x3 grid, and how many distinct
// colours (channels in steps of 8) it holds.
struct View {
    std::vector<glm::vec3> cells;
    std::size_t colours = 0;
};

View Summarise(const std::vector<unsigned char>& rgba, int width, int height) {
    View v;
    v.cells.assign(kColumns * kRows, glm::vec3(0.0f));
    std::vector<int> counts(kColumns * kRows, 0);
    std::set<int> seen;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            const glm::vec3 c(rgba[i], rgba[i + 1], rgba[i + 2]);
            const int cell = (y * kRows / height) * kColumns + x * kColumns / width;
            v.cells[cell] += c;
            ++counts[cell];
            seen.insert(int(c.r) / 8 << 10 | int(c.g) / 8 << 5 | int(c.b) / 8);
        }
    for (std::size_t c = 0; c < v.cells.size(); ++c) v.cells[c] /= float(std::max(1, counts[c]));
    v.colours = seen.size();
    return v;
}

// The largest difference of any channel of any cell between two views.
float Difference(const View& a, const View& b) {
    float most = 0.0f;
    for (std::size_t c = 0; c < a.cells.size(); ++c) {
        const glm::vec3 d = glm::abs(a.cells[c] - b.cells[c]);
        most = std::max({most, d.r, d.g, d.b});
    }
    return most;
}

// The level's first view of play, drawn in a fresh engine and window like a new session.
std::vector<unsigned char> DrawLevel(int level, std::string& error) {
    test::TempDir data;
    EngineOptions options;
    options.dataDir = data.path.string();
    options.headless = false;
    options.echoLog = false;
    Engine engine(options);
    // Unmapped: other tests' windows on the shared display would take the focus and pause it.
    std::unique_ptr<Window> window = Window::Open({.width = kWidth, .height = kHeight, .visible = false}, &error);
    if (!window) return {};
    GameLoop loop(engine, *window);
    PlayerPrefsManager::SetFirstRun(PlayerPrefsManager::kYes);
    PlayerPrefsManager::SetIsGDPRSet(PlayerPrefsManager::kYes);
    PlayerPrefsManager::SetSMap(1);
    PlayerPrefsManager::SetCurrentLevelOfStoryOne(level);
    if (!SceneManager::LoadSceneNow("StoryOne_Levels", &error)) return {};
    constexpr double kStep = 1.0 / 30.0;
    // Only the picture at the end is looked at: the frames before it are run, not drawn.
    for (int i = 0; i < 30; ++i) loop.Step(kStep, false, false);
    SceneObject* ok = engine.GetWorld().Find("Canvas/ObjectiveScreen/Panel/OkButton");
    if (!ok || !ok->GetComponent<Button>()) {
        error = "no briefing OK button";
        return {};
    }
    ok->GetComponent<Button>()->onPress.Raise();
    for (int i = 0; i < 30; ++i) loop.Step(kStep, false, i >= 28);
    if (!GameStateManager::isGameRunning) {
        error = "play did not start after the briefing";
        return {};
    }
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba = loop.GetRenderer().ReadPixels(width, height);
    if (width != kWidth || height != kHeight) {
        error = "drew " + std::to_string(width) + "x" + std::to_string(height);
        return {};
    }
    return rgba;
}

TEST(EnvironmentWindowTest, EachEnvironmentIsAPlaceOfItsOwn) {
    if (!HasDisplay()) GTEST_SKIP() << "no display: run the window tests under xvfb-run";
    const std::filesystem::path folder = ArtefactFolder();
    std::vector<View> views;
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(std::string(place.environment) + ", story one level " + std::to_string(place.level));
        std::string error;
        const std::vector<unsigned char> rgba = DrawLevel(place.level, error);
        ASSERT_FALSE(rgba.empty()) << error;
        const std::filesystem::path file = folder / (std::string(place.environment) + ".png");
        EXPECT_TRUE(WritePng(file, kWidth, kHeight, rgba)) << file;
        views.push_back(Summarise(rgba, kWidth, kHeight));
        // Shading, textures and landmarks: far more than a sky, a ground and the controls.
        EXPECT_GT(views.back().colours, 150u) << "a bare view";
    }
    std::cout << "environment pictures: " << folder.string() << "\n";
    for (std::size_t a = 0; a < views.size(); ++a)
        for (std::size_t b = a + 1; b < views.size(); ++b)
            EXPECT_GT(Difference(views[a], views[b]), 24.0f)
                << kPlaces[a].environment << " and " << kPlaces[b].environment << " look alike";
}

}  // namespace
}  // namespace cw
