#include "kits/input/TouchDriver.h"

#include <algorithm>
#include <cmath>

namespace kits {

namespace {

// Sizes in reference-canvas units at full size; a narrow screen shrinks them together, never below
// kMinSize (which the canvas scale keeps at least 48 dp).
constexpr float kMargin = 28.0f;
constexpr float kGap = 18.0f;
constexpr float kPedalWidth = 128.0f;
constexpr float kGasHeight = 196.0f;
constexpr float kBrakeHeight = 150.0f;
constexpr float kArrowSize = 150.0f;
constexpr float kWheelSize = 290.0f;
constexpr float kRecenterSize = 104.0f;
constexpr float kMinSize = 56.0f;
constexpr float kPi = 3.14159265f;

float WrapDegrees(float d) {
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

void TouchDriver::Arrange(glm::vec2 window, float scale, SafeInsets safe, MobileController mode) {
    m_mode = mode;
    const float s = std::max(scale, 1e-3f);
    const float left = safe.left + kMargin * s;
    const float right = window.x - safe.right - kMargin * s;
    const float bottom = window.y - safe.bottom - kMargin * s;
    // What the bottom row needs at full size, and the share of it that fits the width.
    const float steering = mode == MobileController::SteeringWheel ? kWheelSize
                           : mode == MobileController::Gyro        ? kRecenterSize
                                                                   : 2 * kArrowSize + kGap;
    const float needed = (steering + kGap * 3 + 2 * kPedalWidth) * s;
    const float k = std::clamp((right - left) / std::max(needed, 1.0f), 0.0f, 1.0f);
    auto size = [&](float units) { return std::max(units * k, std::min(units, kMinSize)) * s; };
    const float gap = kGap * k * s;

    for (auto& r : m_rects) r = {};
    const float gasW = size(kPedalWidth), gasH = size(kGasHeight);
    m_rects[Index(TouchControl::Gas)] = {right - gasW, bottom - gasH, gasW, gasH};
    const float brakeW = size(kPedalWidth), brakeH = size(kBrakeHeight);
    const float brakeX = right - gasW - gap - brakeW;
    m_rects[Index(TouchControl::Brake)] = {brakeX, bottom - brakeH, brakeW, brakeH};
    // The steering gets what the pedals leave, down to the smallest target.
    const float room = std::max(0.0f, brakeX - gap - left);
    const float arrow = std::max(std::min(size(kArrowSize), (room - gap) * 0.5f), kMinSize * s);
    m_rects[Index(TouchControl::Left)] = {left, bottom - arrow, arrow, arrow};
    m_rects[Index(TouchControl::Right)] = {left + arrow + gap, bottom - arrow, arrow, arrow};
    const float wheel = std::max(std::min(size(kWheelSize), room), kMinSize * s);
    m_rects[Index(TouchControl::Wheel)] = {left, bottom - wheel, wheel, wheel};
    const float recenter = size(kRecenterSize);
    m_rects[Index(TouchControl::Recenter)] = {left, bottom - recenter, recenter, recenter};
}

bool TouchDriver::Shown(TouchControl control) const {
    switch (control) {
        case TouchControl::Gas:
        case TouchControl::Brake:
            return true;
        case TouchControl::Left:
        case TouchControl::Right:
            return m_mode == MobileController::TouchScreen;
        case TouchControl::Wheel:
            return m_mode == MobileController::SteeringWheel;
        case TouchControl::Recenter:
            return m_mode == MobileController::Gyro;
    }
    return false;
}

bool TouchDriver::ControlAt(glm::vec2 pixel, TouchControl& control) const {
    for (size_t i = 0; i < kCount; ++i) {
        const auto c = static_cast<TouchControl>(i);
        const engine::UiRect& r = m_rects[i];
        if (!Shown(c) || r.w <= 0) continue;
        if (c == TouchControl::Wheel) {
            // The wheel is round, and a little more forgiving than its rim.
            const glm::vec2 d = pixel - r.center();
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
            return std::clamp((m_tilt - m_tiltCenter) / kTiltFull, -1.0f, 1.0f);
    }
    return 0.0f;
}

VehicleInput TouchDriver::CommandFor(float speedKmh) const {
    KeyboardDriver pedals;
    pedals.Set(DriveControl::Throttle, held(TouchControl::Gas));
    pedals.Set(DriveControl::Brake, held(TouchControl::Brake));
    VehicleInput input = pedals.CommandFor(speedKmh);
    input.steer = steer();
    return input;
}

}  // namespace kits
