#include "app/JoystickOnScreen.h"

#include "engine/ui/CanvasLayout.h"
#include "kits/input/Joystick.h"

namespace app {

JoystickOnScreen JoystickOnScreen::Of(const kits::Joystick& stick, const engine::CanvasLayout& layout) {
    JoystickOnScreen out;
    const float canvasScale = layout.scale() > 0 ? layout.scale() : 1.0f;
    const float windowHeight = layout.canvasSize().y * canvasScale;
    // On a narrow canvas the stick is shown smaller, nearer its corner.
    out.scale = canvasScale * stick.FitScale(layout.canvasSize());
    // The canvas starts inside the screen's safe area.
    const engine::UiInsets& safe = layout.safeInsets();
    out.centre = {safe.left + stick.fromBottomLeft.x * out.scale,
                  safe.top + windowHeight - stick.fromBottomLeft.y * out.scale};
    out.ringRadius = stick.radius * out.scale;
    return out;
}

}  // namespace app
