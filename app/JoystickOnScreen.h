#pragma once

#include <glm/vec2.hpp>

namespace engine {
class CanvasLayout;
}
namespace kits {
class Joystick;
}

namespace app {

/// Where a joystick sits in the window, in pixels (origin top left, y down), for a layout of the
/// window as last drawn.
struct JoystickOnScreen {
    glm::vec2 centre{0.0f};
    float ringRadius = 0;
    /// Window pixels per stick unit (per canvas unit, times the stick's FitScale).
    float scale = 1;

    static JoystickOnScreen Of(const kits::Joystick& stick, const engine::CanvasLayout& layout);
    /// `pixel` as an offset from the centre in stick units (what Joystick::Drag takes).
    glm::vec2 Offset(glm::vec2 pixel) const { return (pixel - centre) / scale; }
};

}  // namespace app
