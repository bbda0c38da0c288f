#pragma once

#include <glm/vec2.hpp>

namespace engine {
class CanvasLayout;
class Engine;
class UiPainter;
}  // namespace engine

namespace kits {
class TouchDriver;
}

namespace app {

/// The driving HUD over a level, while the player's truck is driven: the on-screen controls of the
/// vehicle kit's mobile-control mode (pedals; left/right buttons, the wheel turned as far as it
/// stands, or the tilt gauge with its recenter button), a speedometer in km/h and the minimap (the
/// map's roads from above round the truck, turning with it, the route to the current checkpoint and
/// the checkpoint's marker, held at the map's edge when it lies beyond), each where DrivingLayout
/// puts it, which the canvas layout keeps clear; the speedometer and the map make way for the
/// checkpoint card and for control rows that need their room. Nothing while a modal panel (pause,
/// result) is open. Draws through the UI painter's primitives after the UI. Main thread, in the GL
/// context.
class DrivingHud {
public:
    /// Draws into a framebuffer of `viewport` pixels; `controls` null or not shown draws the map and
    /// the speedometer only.
    static void Draw(engine::Engine& engine, const engine::CanvasLayout& layout, engine::UiPainter& painter,
                     const kits::TouchDriver* controls, glm::ivec2 viewport);
};

}  // namespace app
