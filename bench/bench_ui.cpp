// Cost of one pointer event against a screen of 1,000 UI elements: the hit test walks the canvas
// in reverse draw order, laying out each rectangle on the way. A miss and a hit on the
// bottom-most element are the worst cases (every element is visited); a click is two hit tests.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <string>

namespace {

using namespace cw;

constexpr int kElements = 1000;

SceneObject* AddElement(World& world, const std::string& name, SceneObject* parent, glm::vec2 bottomLeft, glm::vec2 size) {
    SceneObject* o = world.CreateObject(name, parent);
    auto* rt = o->AddComponent<UiRect>();
    rt->anchorFrom = rt->anchorTo = rt->origin = {0.0f, 0.0f};
    rt->offset = bottomLeft;
    rt->sizeOverAnchors = size;
    return o;
}

// 1,000 elements: 100 panels, each holding 3 rows of 3 buttons with an image (9 per panel),
// tiled over the 1280x720 screen. Element 0 (the first panel's first button) is drawn first.
struct UiScreen {
    UiScreen() {
        SceneObject* root = world.CreateObject("Canvas");
        root->AddComponent<UiRect>();
        root->AddComponent<Canvas>();
        int count = 0;
        for (int p = 0; p < 100; ++p) {
            const glm::vec2 at{float(p % 10) * 128.0f, float(p / 10) * 72.0f};
            SceneObject* panel = AddElement(world, "Panel" + std::to_string(p), root, at, {128, 72});
            panel->AddComponent<Image>()->catchesPointer = false;
            ++count;
            for (int b = 0; b < 9; ++b) {
                SceneObject* button = AddElement(world, "Button" + std::to_string(b), panel,
                                                {float(b % 3) * 42.0f + 2.0f, float(b / 3) * 24.0f + 2.0f}, {40, 20});
                button->AddComponent<Image>();
                button->AddComponent<Button>()->onPress.AddListener([this](const HandlerArg&) { ++clicks; });
                if (!first) first = button;
                ++count;
            }
        }
        elements = count;
    }

    World world;
    SceneObject* first = nullptr;
    int elements = 0;
    long long clicks = 0;
};

void Report(benchmark::State& state, const UiScreen& screen) {
    state.counters["elements"] = screen.elements;
    state.counters["events/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_HitTestMiss(benchmark::State& state) {
    UiScreen screen;
    // Inside a panel but between its buttons: every element is tried.
    const glm::vec2 gap{1.0f, 1.0f};
    for (auto _ : state) benchmark::DoNotOptimize(UiSystem::HitTest(gap));
    Report(state, screen);
}
BENCHMARK(BM_HitTestMiss);

void BM_HitTestBottomMost(benchmark::State& state) {
    UiScreen screen;
    const glm::vec2 p = UiRect::ScreenRectOf(*screen.first).Center();
    if (UiSystem::HitTest(p) != screen.first) state.SkipWithError("the bottom-most button was not hit");
    for (auto _ : state) benchmark::DoNotOptimize(UiSystem::HitTest(p));
    Report(state, screen);
}
BENCHMARK(BM_HitTestBottomMost);

void BM_ClickBottomMost(benchmark::State& state) {
    UiScreen screen;
    const glm::vec2 p = UiRect::ScreenRectOf(*screen.first).Center();
    for (auto _ : state) {
        UiSystem::PointerDown(p);
        UiSystem::PointerUp(p);
    }
    if (screen.clicks != (long long)state.iterations()) state.SkipWithError("clicks were lost");
    Report(state, screen);
}
BENCHMARK(BM_ClickBottomMost);

}  // namespace

BENCHMARK_MAIN();
