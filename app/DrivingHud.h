#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "engine/ui/UiRect.h"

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
/// checkpoint card and for control rows that need their room; above the steering, the sign of the
/// next junction on the route (its turn and the metres to it, or to turn round when the route runs
/// back behind the truck), and above the brake pedal the gear (D, or R while backing up); while a
/// hint of the first drive shows, a ring pulses round what it names. While the
/// full map is open (kits::FullMap) it covers the screen instead. Nothing while a modal panel (pause,
/// result) is open. Draws through the UI painter's primitives after the UI. Main thread, in the GL
/// context.
class DrivingHud {
public:
    /// Draws into a framebuffer of `viewport` pixels; `controls` null or not shown draws the map and
    /// the speedometer only.
    static void Draw(engine::Engine& engine, const engine::CanvasLayout& layout, engine::UiPainter& painter,
                     const kits::TouchDriver* controls, glm::ivec2 viewport);
    /// Where the minimap is drawn now, in window pixels; none while it is not.
    static std::optional<engine::UiRect> MinimapRect(engine::Engine& engine, const engine::CanvasLayout& layout,
                                                     const kits::TouchDriver* controls);
    /// Where the first drive's hint card points, in window pixels: the control or read-out it names
    /// (the gas pedal, the steering of the control mode, the minimap, the brake pedal), ringed while
    /// its card shows; none for the route (it lies in the world) or while no card shows.
    static std::optional<engine::UiRect> HintTarget(engine::Engine& engine, const engine::CanvasLayout& layout,
                                                    const kits::TouchDriver* controls);
    /// Where the turn sign's panel is drawn now in a `viewport` of window pixels (kept clear of the
    /// buttons over it); none while it is not.
    static std::optional<engine::UiRect> TurnSignRect(engine::Engine& engine, const engine::CanvasLayout& layout,
                                                      const kits::TouchDriver* controls, glm::ivec2 viewport);
    /// A tap at `pixel`: closes the full map when it is open (any tap), opens it on the minimap (or,
    /// where the map gave way to control rows, on the turn sign).
    /// True when the tap was taken.
    static bool Tap(engine::Engine& engine, const engine::CanvasLayout& layout, const kits::TouchDriver* controls,
                    glm::vec2 pixel);
};

}  // namespace app
