// What a drawn frame costs: the scene gathered and drawn, the UI laid out and painted, offscreen on
// whatever GL ES driver is at hand (llvmpipe on a build machine), up to glFinish. Also how many heap
// allocations (operator new on this thread) the game's side of a drawn frame makes; the headless
// frame makes none.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/GameView.h"
#include "app/WindowControls.h"
#include "bench/floors/FloorReport.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/gl/UiPainter.h"
#include "engine/render/sdl/GameWindow.h"
#include "engine/store/PersistentStore.h"
#include "game/GameBindings.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempFolder.h"

namespace {

/// A small offscreen window for the frames; none (and the benchmark skipped with the reason) where
/// this machine has no GL.
std::unique_ptr<engine::GameWindow> OpenOffscreen(benchmark::State& state, std::string& error) {
    engine::WindowConfig config;
    config.offscreen = true;
    config.vsync = false;
    auto window = engine::GameWindow::Open(config, error);
    if (window == nullptr) state.SkipWithError(error.c_str());
    return window;
}

/// A frame of `sceneName` at quality `tier`, drawn (the interface too) into the share of the window
/// its render scale gives, as the browser's smaller drawing buffer would be.
void RenderScene(benchmark::State& state, const char* sceneName, bool touchControls = false, int level = 0,
                 engine::QualityTier tier = engine::QualityTier::High) {
    std::string error;
    auto window = OpenOffscreen(state, error);
    if (window == nullptr) return;
    auto view = app::GameView::Create(error);
    if (view == nullptr || !view->CompleteSetUp(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    testing_support::TempFolder folder;
    engine::Engine e(engine::EngineConfig{folder.path(), true});
    game::Boot(e);
    e.store().SetInt("SelectedLevel", level);
    e.LoadSceneNow(sceneName);
    e.RunFor(1.0);
    const engine::RenderQuality quality = engine::RenderQuality::Of(tier);
    view->SetQuality(quality);
    const glm::ivec2 size = glm::ivec2(glm::round(glm::vec2(window->drawableSize()) * quality.renderScale));
    // With the player's controls the driving HUD draws the on-screen wheel and pedals too.
    app::WindowControls controls(e);
    if (touchControls) {
        if (engine::Component* c = e.FindComponentByType("CheckpointMngr")) e.CallOperation(*c, "HideCheckpointMessage");
        view->SetControls(&controls);
        view->Render(e, size);
        controls.BeginFrame(view->layout());
    }
    // Past the shaders' first use, which the driver compiles then.
    for (int i = 0; i < 3; ++i) view->Render(e, size);
    glFinish();
    testing_support::AllocationCounter::Reset();
    for (auto _ : state) {
        testing_support::AllocationCounter::Counting(true);
        view->Render(e, size);
        testing_support::AllocationCounter::Counting(false);
        glFinish();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(testing_support::AllocationCounter::count()) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["draws"] = view->worldStats().drawCalls;
    state.counters["triangles"] = static_cast<double>(view->worldStats().triangles);
    state.counters["pixels"] = static_cast<double>(size.x) * size.y;
    state.SetLabel(window->renderer());
}

void BM_RenderGameMenu(benchmark::State& state) {
    RenderScene(state, "GameMenu");
}
/// The same career frame at the lower quality tiers (High is the frame above).
void BM_RenderGameMenuMedium(benchmark::State& state) {
    RenderScene(state, "GameMenu", false, 0, engine::QualityTier::Medium);
}
void BM_RenderGameMenuLow(benchmark::State& state) {
    RenderScene(state, "GameMenu", false, 0, engine::QualityTier::Low);
}
void BM_RenderGameMenuTouch(benchmark::State& state) {
    RenderScene(state, "GameMenu", true);
}
/// A night level: the truck's headlights light the scene in the same pass.
void BM_RenderNightLevel(benchmark::State& state) {
    RenderScene(state, "GameMenu", false, 2);
}
void BM_RenderMenu(benchmark::State& state) {
    RenderScene(state, "Menu");
}

/// The interface alone: the layout the view made of a scene, painted over a cleared frame by a
/// painter of its own (the world's cost left out).
void PaintInterface(benchmark::State& state, const char* sceneName, bool touchControls) {
    std::string error;
    auto window = OpenOffscreen(state, error);
    if (window == nullptr) return;
    auto view = app::GameView::Create(error);
    app::GameView::Preparation fonts = app::GameView::Prepare();
    engine::UiPainter painter;
    if (view == nullptr || !view->CompleteSetUp(error) || !painter.Init(fonts.text.get(), fonts.icons.get(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    testing_support::TempFolder folder;
    engine::Engine e(engine::EngineConfig{folder.path(), true});
    game::Boot(e);
    e.store().SetInt("SelectedLevel", 0);
    e.LoadSceneNow(sceneName);
    e.RunFor(1.0);
    const glm::ivec2 size = window->drawableSize();
    app::WindowControls controls(e);
    if (touchControls) {
        if (engine::Component* c = e.FindComponentByType("CheckpointMngr")) e.CallOperation(*c, "HideCheckpointMessage");
        view->SetControls(&controls);
    }
    view->Render(e, size);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.45f, 0.62f, 0.8f, 1.0f);
    for (int i = 0; i < 3; ++i) painter.Draw(view->layout(), size);
    glFinish();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        painter.Draw(view->layout(), size);
        glFinish();
    }
    state.counters["elements"] = static_cast<double>(view->layout().elements().size());
    state.SetLabel(window->renderer());
}
void BM_PaintDrivingInterface(benchmark::State& state) {
    PaintInterface(state, "GameMenu", true);
}
void BM_PaintMenuInterface(benchmark::State& state) {
    PaintInterface(state, "Menu", false);
}

// Floor: the same offscreen window cleared (colour and depth) and finished, nothing drawn.
void BM_FloorClear(benchmark::State& state) {
    std::string error;
    auto window = OpenOffscreen(state, error);
    if (window == nullptr) return;
    const glm::ivec2 size = window->drawableSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.45f, 0.62f, 0.8f, 1.0f);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
    state.SetLabel(window->renderer());
}

}  // namespace

BENCHMARK(BM_FloorClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderGameMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderGameMenuMedium)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderGameMenuLow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderGameMenuTouch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderNightLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDrivingInterface)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMenuInterface)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    return floors::RunWithFloors(argc, argv,
                                 {{"BM_RenderGameMenu", "BM_FloorClear", ""},
                                  {"BM_RenderGameMenuMedium", "BM_FloorClear", ""},
                                  {"BM_RenderGameMenuLow", "BM_FloorClear", ""},
                                  {"BM_RenderGameMenuTouch", "BM_FloorClear", ""},
                                  {"BM_RenderNightLevel", "BM_FloorClear", ""},
                                  {"BM_RenderMenu", "BM_FloorClear", ""},
                                  {"BM_PaintDrivingInterface", "BM_FloorClear", ""},
                                  {"BM_PaintMenuInterface", "BM_FloorClear", ""}});
}
