/*
 * Turns pointer events into steering and pedal input. Arrange lays the controls out in window
 * pixels, Handle ties each pointer id to the control it went down on, and held, steer and
 * CommandFor read that finger map whenever input is wanted. The wheel's angle is kept apart from
 * the fingers: Handle turns it while one holds it and Update, called with the frame's time, brings
 * it back afterwards.
 */
#include "kits/input/TouchDriver.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace kits {

namespace {

constexpr float kPi = 3.14159265f;

// Brings a difference of two angles to the short way round: a finger passing from 170 to -170
// gives -340, which becomes 20.
float WrapDegrees(float d) {
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

void TouchDriver::Arrange(glm::vec2 window, float scale, SafeInsets safe, MobileController mode, bool leftHanded) {
    m_mode = mode;
    m_scale = std::max(scale, 1e-3f);
    m_safe = safe;
    // The size is held to at least one pixel before dividing, so insets larger than the window
    // still leave a positive canvas.
    m_canvas = glm::max(window - glm::vec2(safe.left + safe.right, safe.top + safe.bottom), glm::vec2(1.0f)) / m_scale;
    m_hud = DrivingLayout::For(m_canvas, mode, leftHanded);
    // ToWindow reads m_scale, m_safe and m_canvas, so all three must be set before this loop.
    for (size_t i = 0; i < kCount; ++i) m_rects[i] = ToWindow(m_hud.controls[i]);
}

engine::UiRect TouchDriver::ToWindow(const engine::UiRect& r) const {
    // Canvas (y up from the bottom) to window pixels (y down from the top), inside the safe area.
    return {m_safe.left + r.x * m_scale, m_safe.top + (m_canvas.y - r.y - r.h) * m_scale, r.w * m_scale, r.h * m_scale};
}

bool TouchDriver::Shown(TouchControl control) const {
    return DrivingLayout::Shown(control, m_mode);
}

bool TouchDriver::ControlAt(glm::vec2 pixel, TouchControl& control) const {
    // Where rects overlap, the control earlier in TouchControl wins.
    for (size_t i = 0; i < kCount; ++i) {
        const auto c = static_cast<TouchControl>(i);
        const engine::UiRect& r = m_rects[i];
        if (!Shown(c) || r.w <= 0) continue;
        if (c == TouchControl::Wheel) {
            // The wheel is round, and a little more forgiving than its rim.
            const glm::vec2 d = pixel - r.center();
            // 0.3 of the width squared is a radius of about 0.55 widths, against 0.5 for the rim.
            if (d.x * d.x + d.y * d.y > r.w * r.w * 0.3f) continue;
        } else if (!r.Contains(pixel)) {
            continue;
        }
        control = c;
        return true;
    }
    return false;
}

float TouchDriver::AngleAround(glm::vec2 pixel) const {
    const glm::vec2 d = pixel - m_rects[Index(TouchControl::Wheel)].center();
    // Screen y points down, so this is clockwise-positive: dragging the rim to the right turns right.
    return std::atan2(d.x, -d.y) * 180.0f / kPi;
}

bool TouchDriver::Handle(const engine::InputEvent& event) {
    using T = engine::InputEventType;
    switch (event.type) {
        case T::PointerDown: {
            TouchControl c{};
            if (!ControlAt(event.position, c)) return false;
            if (c == TouchControl::Recenter) {
                Recenter();
                // The finger is recorded although the recentring is already done, so its later
                // move and lift are also taken here and do not reach the UI.
                m_fingers[event.pointer] = {c, 0};
                return true;
            }
            m_fingers[event.pointer] = {c, AngleAround(event.position)};
            return true;
        }
        case T::PointerMove: {
            auto it = m_fingers.find(event.pointer);
            if (it == m_fingers.end()) return false;
            if (it->second.control == TouchControl::Wheel) {
                const float a = AngleAround(event.position);
                // Near the centre the angle jumps about; the wheel follows only a finger on its face.
                const glm::vec2 d = event.position - m_rects[Index(TouchControl::Wheel)].center();
                if (d.x * d.x + d.y * d.y > 0.01f * m_rects[Index(TouchControl::Wheel)].w *
                                                    m_rects[Index(TouchControl::Wheel)].w)
                    m_wheelAngle = std::clamp(m_wheelAngle + WrapDegrees(a - it->second.lastAngle), -kWheelLock,
                                              kWheelLock);
                // Updated even near the centre, so a finger crossing it does not add the skipped
                // sweep when it comes out.
                it->second.lastAngle = a;
            }
            return true;
        }
        case T::PointerUp:
        case T::PointerCancel:
            return m_fingers.erase(event.pointer) > 0;
        default:
            return false;
    }
}

void TouchDriver::ReleaseAll() {
    // The wheel keeps its angle here; Update then springs it back.
    m_fingers.clear();
}

void TouchDriver::Update(double realDt) {
    if (held(TouchControl::Wheel)) return;
    const float step = kWheelReturn * static_cast<float>(std::max(0.0, realDt));
    // Springs back quickly from full lock and settles without overshooting.
    const float towards = std::max(step, std::abs(m_wheelAngle) * static_cast<float>(realDt) * 6.0f);
    m_wheelAngle = m_wheelAngle > 0 ? std::max(0.0f, m_wheelAngle - towards) : std::min(0.0f, m_wheelAngle + towards);
}

bool TouchDriver::held(TouchControl control) const {
    for (const auto& [id, f] : m_fingers)
        if (f.control == control) return true;
    return false;
}

bool TouchDriver::active() const {
    return !m_fingers.empty() || m_wheelAngle != 0.0f ||
           (m_mode == MobileController::Gyro && std::abs(steer()) > 0.02f);
}

float TouchDriver::steer() const {
    switch (m_mode) {
        case MobileController::TouchScreen:
            return (held(TouchControl::Right) ? 1.0f : 0.0f) - (held(TouchControl::Left) ? 1.0f : 0.0f);
        case MobileController::SteeringWheel:
            return m_wheelAngle / kWheelLock;
        case MobileController::Gyro:
            // With the centre at 5 degrees, a tilt of 17.5 gives 12.5 / 25 = 0.5.
            return std::clamp((m_tilt - m_tiltCenter) / kTiltFull, -1.0f, 1.0f);
    }
    return 0.0f;
}

VehicleInput TouchDriver::CommandFor(float speedKmh) const {
    // A fresh driver each call, so the pedals carry no state between calls; its steering keys are
    // never set, and steer is filled in below.
    KeyboardDriver pedals;
    pedals.Set(DriveControl::Throttle, held(TouchControl::Gas));
    pedals.Set(DriveControl::Brake, held(TouchControl::Brake));
    VehicleInput input = pedals.CommandFor(speedKmh);
    input.steer = steer();
    return input;
}

}  // namespace kits
