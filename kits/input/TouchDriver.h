#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <map>

#include "engine/input/InputEvent.h"
#include "engine/ui/UiRect.h"
#include "kits/input/DrivingLayout.h"
#include "kits/input/KeyboardDriver.h"
#include "kits/vehicle/MobileController.h"
#include "kits/vehicle/VehicleInput.h"

namespace kits {

/// Safe-area insets in window pixels: what a notch or rounded corners hide on each edge.
using SafeInsets = engine::UiInsets;

/// Drives a vehicle by touch, from pointer events with ids, so several fingers work at once (steer
/// with one, hold the gas with another; lifting one keeps the other). A finger belongs to the control
/// it went down on until it lifts or is cancelled, wherever it moves. The wheel turns with the angle
/// the finger sweeps round its centre, up to its lock (kWheelLock each way), and springs back to the
/// centre once let go; tilt steers by the device's angle away from the recentred pose, full lock at
/// kTiltFull degrees. The pedals work as the keyboard's throttle and brake keys (the brake backs up
/// once the vehicle has stopped).
///
/// Geometry is in window pixels (origin top left); Arrange places the controls where DrivingLayout
/// puts them on the canvas of a window, a canvas scale (pixels per reference unit) and the safe
/// insets. Plain state, no GL; main thread in the window build, any in tests.
class TouchDriver {
public:
    /// Degrees the wheel turns each way at full lock.
    static constexpr float kWheelLock = 135.0f;
    /// Degrees per second the released wheel springs back at (at most).
    static constexpr float kWheelReturn = 540.0f;
    /// Device tilt, degrees from the recentred pose, that steers fully.
    static constexpr float kTiltFull = 25.0f;

    /// Places the controls of `mode` for a window of `windowPixels` (the whole window, safe insets
    /// included), `scale` pixels per reference unit. Fingers already down keep their controls.
    void Arrange(glm::vec2 windowPixels, float scale, SafeInsets safe, MobileController mode,
                 bool leftHanded = false);
    MobileController mode() const { return m_mode; }
    /// The whole driving HUD as last arranged, in canvas units (the speedometer, the map, the gauge).
    const DrivingLayout& hud() const { return m_hud; }
    /// A canvas rect of the last arrangement in window pixels.
    engine::UiRect ToWindow(const engine::UiRect& canvasRect) const;

    /// Whether a control is shown in the current mode.
    bool Shown(TouchControl control) const;
    /// A shown control's rect (for the wheel, the square round its circle).
    const engine::UiRect& rect(TouchControl control) const { return m_rects[Index(control)]; }
    /// The shown control under `pixel`, if any.
    bool ControlAt(glm::vec2 pixel, TouchControl& control) const;

    /// Takes a pointer event: true when it belongs to the controls (a pointer going down on one, or
    /// moving or lifting one that went down on one), false for everything else, which the UI gets.
    bool Handle(const engine::InputEvent& event);
    /// Lets go of every finger (the window lost focus, the controls were hidden).
    void ReleaseAll();

    /// The device's tilt in degrees (positive: right side down), from the accelerometer or a stand-in.
    void SetTilt(float degrees) { m_tilt = degrees; }
    float tilt() const { return m_tilt; }
    /// The current tilt becomes the straight-ahead pose.
    void Recenter() { m_tiltCenter = m_tilt; }
    /// Advances the wheel's spring by `realDt` seconds.
    void Update(double realDt);

    bool held(TouchControl control) const;
    /// Whether pointer `pointer` is holding one of the controls.
    bool HeldBy(long long pointer) const { return m_fingers.count(pointer) != 0; }
    /// Whether any control is held, or the wheel is still off centre.
    bool active() const;
    /// Degrees the wheel stands turned (positive right).
    float wheelAngle() const { return m_wheelAngle; }
    /// -1..1, the steering this moment in the current mode.
    float steer() const;
    /// The input for a vehicle moving at `speedKmh` (negative backwards).
    VehicleInput CommandFor(float speedKmh) const;

private:
    static constexpr size_t kCount = 6;
    static size_t Index(TouchControl c) { return static_cast<size_t>(c); }
    struct Finger {
        TouchControl control;
        float lastAngle = 0;  // wheel: the finger's angle round the centre at its last event
    };
    float AngleAround(glm::vec2 pixel) const;

    MobileController m_mode = MobileController::TouchScreen;
    DrivingLayout m_hud;
    glm::vec2 m_canvas{0.0f};
    float m_scale = 1.0f;
    SafeInsets m_safe;
    std::array<engine::UiRect, kCount> m_rects{};
    std::map<long long, Finger> m_fingers;
    float m_wheelAngle = 0;
    float m_tilt = 0;
    float m_tiltCenter = 0;
};

}  // namespace kits
