#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/ui/UiRect.h"
#include "kits/vehicle/MobileController.h"

namespace kits {

/// The on-screen driving controls. Which of them are shown depends on the mobile-control mode: the
/// gas and brake pedals always; the left and right buttons with touch buttons; the wheel with the
/// steering wheel; the recenter button with tilt.
enum class TouchControl { Gas, Brake, Left, Right, Wheel, Recenter };

/// Where the driving HUD goes on a canvas of reference units (origin bottom left, y up, as the
/// canvas layout counts): the steering of the mode bottom left, the pedals bottom right, the
/// speedometer low between them (landscape) or above the pedals (portrait), the minimap on the
/// wider side beside the truck (landscape) or above the steering (portrait), so the truck in the
/// middle of the screen and the road ahead of it stay in sight. On a short landscape screen the
/// controls give up height (at most kMaxShare of it each), never shrinking under kMinSize, which the
/// canvas scale keeps at least 48 dp. Plain geometry; any thread.
struct DrivingLayout {
    static constexpr float kMinSize = 56.0f;
    static constexpr float kMaxShare = 0.33f;

    std::array<engine::UiRect, 6> controls{};  // by TouchControl
    /// The tilt mode's level gauge beside the recenter button (read-out only).
    engine::UiRect tiltGauge;
    /// The speedometer's dial: the square round its circle.
    engine::UiRect speedometer;
    engine::UiRect minimap;
    /// The gear sign (D / R) over the brake pedal (upright: over the speedometer).
    engine::UiRect gear;
    /// The next turn's sign over the steering: a control's place in landscape; upright a read-out
    /// under the map, making way with it, and so is the gear sign (`turnSignYields`).
    engine::UiRect turnSign;
    bool turnSignYields = false;

    static DrivingLayout For(glm::vec2 canvas, MobileController mode);
    const engine::UiRect& rect(TouchControl c) const { return controls[static_cast<size_t>(c)]; }
    /// Whether a control is shown in `mode`.
    static bool Shown(TouchControl c, MobileController mode);
    /// Appends the controls the mode shows (with the tilt gauge) and, in landscape, the gear and turn
    /// signs.
    void Controls(MobileController mode, std::vector<engine::UiRect>& out) const;
    /// Appends the dial and the map (and the signs where they yield with them).
    void Readouts(std::vector<engine::UiRect>& out) const;
};

}  // namespace kits
