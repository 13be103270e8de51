// Drawing cost on the software renderer at 1280x720 (and 1920x1080 for the heaviest two): frames
// per second of a story level (the
// story scene as loaded, seen from a player's eye height), of the heaviest story level (the one
// whose environment and people hold the most meshes, played from its
// spawn marker with the sun's shadows on), of fields of 2,000 and 8,000 boxes and of a synthetic level (300 meshes, a play
// screen of 40 widgets), and the time from creating the renderer to its first drawn frame. Each
// reports frames per second, the median and 99th-percentile frame (how steady the frames are: a
// player notices a stutter before a lower mean), draw calls, meshes drawn and the CPU time of a
// frame over all threads (the software rasteriser's included), which says more than the rate on a
// busy machine. Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/gl/StaticGeometry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/level/LevelManager.h"
#include "game/profile/PlayerPrefsManager.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace cw;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// One hidden window and OpenGL 3.3 core context for the whole run.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;

    GlWindow() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            error = "no display: run under xvfb-run";
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // As the game's window asks: the frame is drawn straight into it.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        window = SDL_CreateWindow("bench_render", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        else SDL_GL_SetSwapInterval(0);
    }
    ~GlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    static GlWindow& Get() {
        static GlWindow w;
        return w;
    }
};

std::filesystem::path TempDataDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("crosswind-bench-render-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A stand-in of comparable size: 300 meshes spread over a level and a play screen of 40 widgets.
void BuildSyntheticLevel(World& world) {
    SceneObject* sun = world.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    SceneObject* ground = world.CreateObject("Ground");
    ground->GetTransform().SetLocalScale({250, 1, 250});
    ground->AddComponent<MeshRenderer>()->mesh = MeshShape::Plane;
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = world.CreateObject("Prop" + std::to_string(i));
        o->GetTransform().SetPosition({float(i % 20) * 6.0f - 60.0f, 1.0f, float(i / 20) * 8.0f});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = static_cast<MeshShape>(i % 4);
        r->color = {0.3f + 0.002f * float(i), 0.5f, 0.7f, 1.0f};
        if (i % 7 == 0) r->texture = "concrete";
    }
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<UiRect>();
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 20; ++i) {
        SceneObject* b = world.CreateObject("Button" + std::to_string(i), canvas);
        auto* rt = b->AddComponent<UiRect>();
        rt->anchorFrom = rt->anchorTo = rt->origin = {0, 0};
        rt->offset = {20.0f + float(i % 5) * 250.0f, 20.0f + float(i / 5) * 90.0f};
        rt->sizeOverAnchors = {220, 70};
        b->AddComponent<Image>()->sprite = "rounded";
        b->AddComponent<Button>();
        SceneObject* label = world.CreateObject("Text", b);
        label->AddComponent<UiRect>()->sizeOverAnchors = {220, 70};
        auto* t = label->AddComponent<Text>();
        t->text = "Button " + std::to_string(i);
        t->fontSize = 24;
        t->alignment = TextAlign::Centre;
    }
}

// A field of `count` boxes on a ground plane, in a square grid 2.5 m apart, under the sun:
// what repeats most in a level (crates, seats, containers), in a handful of colours.
void BuildBoxField(World& world, int count) {
    SceneObject* sun = world.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    SceneObject* ground = world.CreateObject("Ground");
    ground->GetTransform().SetLocalScale({400, 1, 400});
    ground->AddComponent<MeshRenderer>()->mesh = MeshShape::Plane;
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        SceneObject* o = world.CreateObject("Box" + std::to_string(i));
        o->GetTransform().SetPosition({float(i % side - side / 2) * 2.5f, 0.5f, float(i / side) * 2.5f - 40.0f});
        auto* r = o->AddComponent<MeshRenderer>();
        r->color = {0.3f + 0.1f * float(i % 5), 0.5f, 0.7f, 1.0f};
    }
}

// Mesh renderers under an object, hidden ones included (a level's people come from prefabs).
int MeshCount(const SceneObject& o) {
    int n = 0;
    for (const auto& c : o.GetAllComponents())
        if (dynamic_cast<const MeshRenderer*>(c.get())) ++n;
    for (const auto& child : o.GetChildren()) n += MeshCount(*child);
    return n;
}

struct HeaviestLevel {
    int story = 0, level = 0, meshes = -1;
};

// Loads both story scenes and finds the level root ("Level N") whose meshes and its environment's
// together are the most: what is on screen when that level is played.
HeaviestLevel FindHeaviestLevel() {
    HeaviestLevel best;
    for (int story : {1, 2}) {
        if (!SceneManager::LoadSceneNow(story == 1 ? "StoryOne_Levels" : "StoryTwo_Levels", nullptr)) continue;
        for (Scene* scene : World::Current().GetScenes())
            for (const auto& root : scene->GetRoots()) {
                const std::string& name = root->GetName();
                if (name.rfind("Level ", 0) != 0) continue;
                int meshes = MeshCount(*root);
                if (const auto* manager = root->GetComponent<LevelManager>()) {
                    const auto index = std::size_t(manager->levelEnvironment);
                    if (index < manager->environments.size())
                        if (const SceneObject* environment = manager->environments[index].Get()) meshes += MeshCount(*environment);
                }
                if (meshes > best.meshes) best = {story, std::atoi(name.c_str() + 6), meshes};
            }
    }
    return best;
}

// Mesh renderers that take part in the frame: enabled, on objects active in the scene.
int ActiveMeshCount(World& world) {
    int n = 0;
    for (const MeshRenderer* r : world.FindAll<MeshRenderer>())
        if (r->IsLive()) ++n;
    return n;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Plays the level as a person would: waits for the briefing, presses its OK and lets the player
// rig come in at the spawn marker, so the frame is the one of play (the rig's camera, the play
// screen). False when the briefing never offered its OK.
bool StartPlaying(Engine& engine) {
    SceneObject* ok = nullptr;
    for (int i = 0; i < 600 && !ok; ++i) {
        engine.Frame(1.0 / 60.0);
        SceneObject* button = engine.GetWorld().Find("Canvas/ObjectiveScreen/Panel/OkButton");
        if (button && button->IsActiveInScene()) ok = button;
    }
    if (!ok || !UiSystem::Click(*ok)) return false;
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);
    return Camera::Primary() != nullptr;
}

// What the level's rig would show when the story scene holds no camera of its own yet.
void EnsureCamera(World& world) {
    if (Camera::Primary()) return;
    SceneObject* eye = world.CreateObject("BenchCamera");
    eye->SetTag("PlayerView");
    eye->GetTransform().SetPosition({0.0f, 1.6f, -70.0f});
    eye->GetTransform().LookAt({0.0f, 4.0f, 0.0f});
    auto* c = eye->AddComponent<Camera>();
    c->farDistance = 1500.0f;
}

enum class Content { Story, Synthetic, Boxes2000, Boxes8000, HeaviestLevel };

const char* NameOf(Content c) {
    switch (c) {
        case Content::Story: return "StoryOne_Levels";
        case Content::Synthetic: return "synthetic level";
        case Content::Boxes2000: return "field of 2,000 boxes";
        case Content::Boxes8000: return "field of 8,000 boxes";
        case Content::HeaviestLevel: return "heaviest story level";
    }
    return "";
}

// The frame time below which `share` of the frames fall (0.5: the median).
double FrameAt(std::vector<double> frames, double share) {
    if (frames.empty()) return 0.0;
    const auto at = std::min(frames.size() - 1, std::size_t(share * double(frames.size())));
    std::nth_element(frames.begin(), frames.begin() + std::ptrdiff_t(at), frames.end());
    return frames[at];
}

// Frames of the engine and the renderer together, as the window's loop runs them, drawn at
// `width` x `height`.
void RunFrames(benchmark::State& state, Content content, int width = kWidth, int height = kHeight) {
    GlWindow& gl = GlWindow::Get();
    if (!gl.error.empty()) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    const bool story = content == Content::Story || content == Content::HeaviestLevel;
    if (story && !std::filesystem::exists(Assets::Root() / "scenes" / "StoryOne_Levels.json")) {
        state.SkipWithError("assets/scenes/StoryOne_Levels.json is not there");
        return;
    }
    // The window at the drawing's size, as a player's would be.
    SDL_SetWindowSize(gl.window, width, height);
    int windowWidth = 0, windowHeight = 0;
    SDL_GL_GetDrawableSize(gl.window, &windowWidth, &windowHeight);
    const auto dataDir = TempDataDir();
    EngineOptions options;
    options.dataDir = dataDir.string();
    options.echoLog = false;
    auto engine = std::make_unique<Engine>(options);
    Screen::SetSize(width, height);
    UiSystem::SetScreenSize(width, height);
    std::string error;
    std::string label = NameOf(content);
    if (content == Content::HeaviestLevel) {
        const HeaviestLevel heaviest = FindHeaviestLevel();
        if (heaviest.meshes < 0) {
            state.SkipWithError("no story level found");
            return;
        }
        PlayerPrefsManager::SetSMap(heaviest.story);
        if (heaviest.story == 1) PlayerPrefsManager::SetCurrentLevelOfStoryOne(heaviest.level);
        else PlayerPrefsManager::SetCurrentLevelOfStoryTwo(heaviest.level);
        label += " (story " + std::to_string(heaviest.story) + " level " + std::to_string(heaviest.level) + ")";
        if (!SceneManager::LoadSceneNow(heaviest.story == 1 ? "StoryOne_Levels" : "StoryTwo_Levels", &error)) {
            state.SkipWithError(("the story scene does not load: " + error).c_str());
            return;
        }
        if (!StartPlaying(*engine)) {
            state.SkipWithError("the level's briefing offered no OK to start playing");
            return;
        }
    } else if (story && !SceneManager::LoadSceneNow("StoryOne_Levels", &error)) {
        state.SkipWithError(("StoryOne_Levels does not load: " + error).c_str());
        return;
    }
    if (content == Content::Synthetic) BuildSyntheticLevel(engine->GetWorld());
    if (content == Content::Boxes2000) BuildBoxField(engine->GetWorld(), 2000);
    if (content == Content::Boxes8000) BuildBoxField(engine->GetWorld(), 8000);
    EnsureCamera(engine->GetWorld());
    for (int i = 0; i < 5; ++i) engine->Frame(1.0 / 60.0);

    Renderer renderer;
    // Still meshes are merged once they have held still for a few frames: time the steady frame
    // a player sees, not the first ones.
    for (int i = 0; i <= gl::StaticGeometry::kSettleFrames + 1; ++i) {
        engine->Frame(1.0 / 60.0);
        renderer.DrawFrame(width, height, windowWidth, windowHeight);
    }
    glFinish();
    int graphics = 0;
    UiSystem::ForEachGraphicInDrawOrder([&](Graphic&, const Rect&, float) { ++graphics; });
    const int meshes = ActiveMeshCount(engine->GetWorld());
    const double cpuStart = ProcessCpuSeconds();
    std::vector<double> frames;
    const auto start = std::chrono::steady_clock::now();
    auto frameStart = start;
    for (auto _ : state) {
        engine->Frame(1.0 / 60.0);
        renderer.DrawFrame(width, height, windowWidth, windowHeight);
        SDL_GL_SwapWindow(gl.window);
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(now - frameStart).count());
        frameStart = now;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double median = FrameAt(frames, 0.5);
    const double p99 = FrameAt(frames, 0.99);
    const double cpuPerFrame = (ProcessCpuSeconds() - cpuStart) * 1000.0 / double(state.iterations());
    const double fps = double(state.iterations()) / seconds;
    state.counters["fps"] = fps;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["meshes"] = meshes;
    state.counters["cpu_ms_all_threads"] = cpuPerFrame;
    state.counters["meshes_drawn"] = renderer.GetDrawnMeshCount();
    state.counters["draw_calls"] = renderer.GetDrawCallCount();
    state.counters["ui_graphics"] = graphics;
    std::printf("%s at %dx%d: %.1f frames per second, frames %.2f ms median and %.2f ms at the 99th percentile (%.2f times; "
                "target at most 1.5), %.1f ms of CPU a frame over all threads (%d meshes, %d drawn in %d draw calls, %d UI "
                "graphics; target 60)\n",
                label.c_str(), width, height, fps, median, p99, median > 0.0 ? p99 / median : 0.0, cpuPerFrame, meshes,
                renderer.GetDrawnMeshCount(), int(renderer.GetDrawCallCount()), graphics);
    engine.reset();
    std::filesystem::remove_all(dataDir);
}

void BM_StoryLevelFrame(benchmark::State& state) { RunFrames(state, Content::Story); }
void BM_SyntheticLevelFrame(benchmark::State& state) { RunFrames(state, Content::Synthetic); }
void BM_BoxField2000Frame(benchmark::State& state) { RunFrames(state, Content::Boxes2000); }
void BM_BoxField8000Frame(benchmark::State& state) { RunFrames(state, Content::Boxes8000); }
void BM_HeaviestLevelFrame(benchmark::State& state) { RunFrames(state, Content::HeaviestLevel); }
void BM_BoxField8000Frame1080(benchmark::State& state) { RunFrames(state, Content::Boxes8000, 1920, 1080); }
void BM_HeaviestLevelFrame1080(benchmark::State& state) { RunFrames(state, Content::HeaviestLevel, 1920, 1080); }
BENCHMARK(BM_SyntheticLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoryLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoxField2000Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoxField8000Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeaviestLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoxField8000Frame1080)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeaviestLevelFrame1080)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RendererToFirstFrame(benchmark::State& state) {
    GlWindow& gl = GlWindow::Get();
    if (!gl.error.empty()) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    SDL_SetWindowSize(gl.window, kWidth, kHeight);
    World world;
    BuildSyntheticLevel(world);
    EnsureCamera(world);
    Screen::SetSize(kWidth, kHeight);
    UiSystem::SetScreenSize(kWidth, kHeight);
    world.Tick(1.0 / 60.0);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Renderer renderer;
        renderer.DrawFrame(kWidth, kHeight, kWidth, kHeight);
        glFinish();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("renderer created to first frame drawn: %.1f ms\n", total / double(state.iterations()));
}
BENCHMARK(BM_RendererToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
