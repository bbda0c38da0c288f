#pragma once

namespace engine {
class Engine;
}

namespace game {

/// Sets the vehicle kit's mobile-control mode from a saved "ControlType" value: 0 the on-screen
/// steering wheel, 1 touch buttons, 2 tilt. Any other value leaves the mode as it is. Main thread only.
void ApplyControlType(engine::Engine& engine, int controlType);

}  // namespace game
