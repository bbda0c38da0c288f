#include "app/WindowGame.h"

#include <chrono>
#include <future>
#include <map>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/GameView.h"
#include "app/QualityControl.h"
#include "app/StartupTrace.h"
#include "app/WindowControls.h"
#include "engine/audio/sdl/SdlAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/ProgramCache.h"
#include "engine/render/sdl/GameWindow.h"
#include "engine/store/PersistentStore.h"
#include "game/GameBindings.h"
#include "kits/ads/AdNetwork.h"

namespace app {

namespace {

/// The engine, booted at the first scene, and the pictures that scene shows, being decoded.
struct Booted {
    std::unique_ptr<engine::Engine> engine;
    std::string unknownScene;  // the scene asked for when the build order has none of that name
    std::map<std::string, std::future<engine::PictureMips>> pictures;
};

/// Boots the engine and loads the first scene. Runs on a worker while the main thread opens the
/// window: nothing of it needs the window or GL, and the engine's objects are handed to the main
/// thread (through the future) before any frame runs, so they are only ever used by one thread at a time.
Booted Boot(const PlayOptions& options) {
    Booted b;
    engine::EngineConfig config;
    config.storeFolder = options.storeFolder;
    config.virtualClock = false;
    b.engine = std::make_unique<engine::Engine>(config);
    engine::Engine& e = *b.engine;
    e.log().SetEcho(options.echoLog, engine::LogLevel::Error);
    e.store().SetBackgroundSaves(true);  // a save's fsync must not hold up a frame
    game::Boot(e);
    options.device.ApplyTo(e);
    // In the window the ad network calls back from its own threads, as a real ads SDK does.
    if (auto* network = e.FindSystem<kits::AdNetwork>()) network->settings().threaded = true;
    const std::string first = options.scene.empty() ? e.buildOrder().front().name : options.scene;
    if (e.BuildIndexOf(first) < 0) {
        b.unknownScene = first;
        return b;
    }
    e.LoadSceneNow(first);
    b.pictures = GameView::DecodePicturesOf(e);
    return b;
}

}  // namespace

int RunPlay(const PlayOptions& options) {
    std::string error;
    GameView::Preparation preparation = GameView::Prepare();  // fonts bake while the window opens
    // Without a display the window fails at once; then nothing is booted and no saved state touched.
    std::future<Booted> booting;
    if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
        std::getenv("SDL_VIDEODRIVER") != nullptr)
        booting = std::async(std::launch::async, [&options] { return Boot(options); });
    engine::WindowConfig windowConfig;
    windowConfig.width = options.width;
    windowConfig.height = options.height;
    windowConfig.fullscreen = options.fullscreen;
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Open(windowConfig, error);
    StartupTrace::Mark("window and GL context open");
    if (window == nullptr) {
        std::fprintf(stderr, "haulroad: %s; without a display use `haulroad autoplay`\n", error.c_str());
        return 1;
    }
    // Programs linked by an earlier run load as the driver's binaries instead of compiling GLSL. A
    // game given its own store folder keeps them there, so a test's run leaves nothing elsewhere.
    engine::ProgramCache::SetFolder(options.storeFolder.empty() ? engine::ProgramCache::DefaultFolder()
                                                                : options.storeFolder / "programs");
    std::unique_ptr<GameView> view = GameView::Create(std::move(preparation), error);
    if (view == nullptr) {
        std::fprintf(stderr, "haulroad: %s\n", error.c_str());
        return 1;
    }
    StartupTrace::Mark("view created (shaders, fonts)");
    Booted booted = booting.valid() ? booting.get() : Boot(options);
    StartupTrace::Mark("engine booted, first scene loaded");
    if (!booted.unknownScene.empty()) {
        std::fprintf(stderr, "haulroad: unknown scene \"%s\"\n", booted.unknownScene.c_str());
        return 2;
    }
    engine::Engine& e = *booted.engine;
    view->AdoptPictures(std::move(booted.pictures));
    AudioOutputOptions audio = options.audio;
    audio.device = true;
    audio.openDevice = [](int rate, std::string& why) -> std::unique_ptr<engine::AudioSink> {
        return engine::SdlAudioOutput::Open(rate, why);
    };

    engine::GameWindow* rumbler = window.get();
    e.platform().vibrate = [rumbler](int milliseconds) { return rumbler->Rumble(milliseconds); };
    WindowControls controls(e);
    const float inset = options.safeInset;
    const engine::UiInsets safe{inset, inset, inset, inset};
    view->SetScreen(options.dpi > 0 ? options.dpi : window->displayDpi(), safe);
    view->SetControls(&controls);
    // The world's quality: the player's choice, or on Auto the tier the frame times allow.
    QualityControl quality(e);
    view->SetQuality(quality.quality());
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
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        std::optional<float> tilt;
        if (window->hasAccelerometer()) {
            // Gravity in the screen's plane: the angle a phone held level turns away from upright.
            const glm::vec3 g = window->acceleration();
            tilt = glm::degrees(std::atan2(g.x, g.y));
        }
        controls.BeginFrame(view->layout(), dt, tilt, safe);
        e.RunFrame(dt);
        if (presented == 0) StartupTrace::Mark("first frame run");
        last = now;
        const glm::ivec2 size = window->drawableSize();
        if (size.x > 0 && size.y > 0) {  // nothing to draw into while minimised
            if (quality.Frame(std::chrono::duration<double>(frameStart.time_since_epoch()).count(), view->worldDrawn()))
                view->SetQuality(quality.quality());
            view->Render(e, size, dt);
            if (presented == 0) StartupTrace::Mark("first frame drawn");
            window->Present();
            if (presented == 0) StartupTrace::Mark("first frame presented");
            if (++presented == options.frames) break;  // before the sound device: nothing more is heard
            // The sound device opens once the first picture is up: opening it can take a while. So do
            // the renderers the first picture did not need.
            if (presented == 1) {
                if (!SetUpAudioOutput(e, audio)) return 2;
                StartupTrace::Mark("sound device open");
                if (!view->CompleteSetUp(error)) {
                    std::fprintf(stderr, "haulroad: %s\n", error.c_str());
                    return 1;
                }
                StartupTrace::Mark("view complete");
            }
        }
        // Where the driver gives no vsync (a virtual display) keep to about 60 frames a second.
        const auto spent = Clock::now() - frameStart;
        if (spent < kMinFrame) std::this_thread::sleep_for(kMinFrame - spent);
    }
    StartupTrace::Mark("leaving the game");
    e.Quit();
    StartupTrace::Mark("store flushed");
    return 0;
}

}  // namespace app
