// What a drawn frame costs: the scene gathered and drawn, the UI laid out and painted, offscreen on
// whatever GL ES driver is at hand (llvmpipe on a build machine), up to glFinish.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameView.h"
#include "app/WindowControls.h"
#include "engine/core/Engine.h"
#include "engine/render/sdl/GameWindow.h"
#include "engine/store/PersistentStore.h"
#include "game/GameBindings.h"
#include "tests/support/TempFolder.h"

namespace {

void RenderScene(benchmark::State& state, const char* sceneName, bool touchControls = false, int level = 0) {
    engine::WindowConfig config;
    config.offscreen = true;
    config.vsync = false;
    std::string error;
    auto window = engine::GameWindow::Open(config, error);
    if (window == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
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
    const glm::ivec2 size = window->drawableSize();
    // With the player's controls the driving HUD draws the on-screen wheel and pedals too.
    app::WindowControls controls(e);
    if (touchControls) {
        if (engine::Component* c = e.FindComponentByType("CheckpointMngr")) e.CallOperation(*c, "HideCheckpointMessage");
        view->SetControls(&controls);
        view->Render(e, size);
        controls.BeginFrame(view->layout());
    }
    for (auto _ : state) {
        view->Render(e, size);
        glFinish();
    }
    state.counters["draws"] = view->worldStats().drawCalls;
    state.counters["triangles"] = static_cast<double>(view->worldStats().triangles);
    state.SetLabel(window->renderer());
}

void BM_RenderGameMenu(benchmark::State& state) {
    RenderScene(state, "GameMenu");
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

}  // namespace

BENCHMARK(BM_RenderGameMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderGameMenuTouch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderNightLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMenu)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
