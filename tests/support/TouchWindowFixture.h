#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowControls.h"
#include "engine/core/Engine.h"
#include "engine/render/sdl/GameWindow.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/CanvasLayout.h"
#include "game/GameBindings.h"
#include "tests/support/FingerEvent.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

/// The level scene in an offscreen SDL window, touched as a phone's screen would be: finger events
/// pushed into SDL's queue, read back by the window, handled by the window controls, then the game's
/// frame. The parameter is the saved control mode ("ControlType": 0 the wheel, 1 touch buttons,
/// 2 tilt). Skips where no offscreen window opens. Main thread; one fixture at a time (SDL's queue
/// is the process's).
class TouchWindowFixture : public ::testing::TestWithParam<int> {
protected:
    static constexpr double kDt = 1.0 / 60;

    /// Opens the window and loads the level scene in the parameter's control mode; a fixture that
    /// goes on from here returns when IsSkipped().
    void SetUp() override {
        engine::WindowConfig config;
        config.offscreen = true;
        config.vsync = false;
        std::string error;
        window = engine::GameWindow::Open(config, error);
        if (window == nullptr) GTEST_SKIP() << "no offscreen window here: " << error;
        size = window->drawableSize();
        game::Boot(e);
        e.store().SetInt("ControlType", GetParam());
        e.LoadSceneNow("GameMenu");
    }

    /// Pushes a finger event at a window pixel into SDL's queue, as a touch screen would.
    void Finger(Uint32 type, SDL_FingerID id, glm::vec2 pixel, glm::vec2 delta = {0, 0}) {
        SDL_Event ev = FingerEvent(type, id, pixel, delta, glm::vec2(size));
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    }

    /// One window frame of kDt: the events, the controls (with the device's tilt when given), the game.
    void Frame(std::optional<float> sensorTilt = std::nullopt) {
        events.clear();
        window->PollEvents(events);
        for (const auto& ev : events) controls.Handle(ev, layout);
        layout.Update(e, glm::vec2(size));
        controls.BeginFrame(layout, kDt, sensorTilt);
        e.RunFrame(kDt);
    }

    TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    std::unique_ptr<engine::GameWindow> window;
    engine::CanvasLayout layout;
    app::WindowControls controls{e};
    std::vector<engine::InputEvent> events;
    glm::ivec2 size{0};
};

/// Test names for the control modes of a TouchWindowFixture.
inline std::string ControlModeName(const ::testing::TestParamInfo<int>& info) {
    return info.param == 0 ? "SteeringWheel" : info.param == 1 ? "TouchButtons" : "Tilt";
}

}  // namespace testing_support
