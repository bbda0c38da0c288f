#include "app/WindowGame.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/GameView.h"
#include "app/WindowControls.h"
#include "engine/core/Engine.h"
#include "engine/render/sdl/GameWindow.h"
#include "engine/store/PersistentStore.h"
#include "game/GameBindings.h"

namespace app {

int RunPlay(const PlayOptions& options) {
    std::string error;
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Open(engine::WindowConfig{}, error);
    if (window == nullptr) {
        std::fprintf(stderr, "haulroad: %s; without a display use `haulroad autoplay`\n", error.c_str());
        return 1;
    }
    std::unique_ptr<GameView> view = GameView::Create(error);
    if (view == nullptr) {
        std::fprintf(stderr, "haulroad: %s\n", error.c_str());
        return 1;
    }

    engine::EngineConfig config;
    config.storeFolder = options.storeFolder;
    config.virtualClock = false;
    engine::Engine e(config);
    e.log().SetEcho(options.echoLog, engine::LogLevel::Error);
    e.store().SetBackgroundSaves(true);  // a save's fsync must not hold up a frame
    game::Boot(e);
    options.device.ApplyTo(e);
    const std::string first = options.scene.empty() ? e.buildOrder().front().name : options.scene;
    if (e.BuildIndexOf(first) < 0) {
        std::fprintf(stderr, "haulroad: unknown scene \"%s\"\n", first.c_str());
        return 2;
    }
    AudioOutputOptions audio = options.audio;
    audio.device = true;
    if (!SetUpAudioOutput(e, audio)) return 2;
    e.LoadSceneNow(first);

    WindowControls controls(e);
    std::vector<engine::InputEvent> events;
    using Clock = std::chrono::steady_clock;
    constexpr auto kMinFrame = std::chrono::microseconds(16000);
    auto last = Clock::now();
    bool open = true;
    int presented = 0;
    while (open && !e.quitRequested()) {
        const auto frameStart = Clock::now();
        events.clear();
        window->PollEvents(events);
        for (const engine::InputEvent& event : events) open = controls.Handle(event, view->layout()) && open;
        if (!open) break;
        controls.BeginFrame(view->layout());
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        e.RunFrame(dt);
        last = now;
        const glm::ivec2 size = window->drawableSize();
        if (size.x > 0 && size.y > 0) {  // nothing to draw into while minimised
            view->Render(e, size, dt);
            window->Present();
            if (++presented == options.frames) break;
        }
        // Where the driver gives no vsync (a virtual display) keep to about 60 frames a second.
        const auto spent = Clock::now() - frameStart;
        if (spent < kMinFrame) std::this_thread::sleep_for(kMinFrame - spent);
    }
    e.Quit();
    return 0;
}

}  // namespace app
