/*
 * Steps an engine and automatic gearbox from road speed and pedal to revolutions and drive force.
 * Step picks the direction, works out the revolutions the wheels impose through the gear, moves
 * the engine's own revolutions towards a target, decides on a shift and then computes the force.
 * Gear, revolutions and shift timer persist between calls, so each vehicle needs its own instance
 * stepped once per physics step.
 */
#include "kits/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace kits {

namespace {
constexpr float kRadPerSecToRPM = 60.0f / (2.0f * 3.14159265f);
}

// Linear between the table points: a share of 0.3 lies half-way between 0.15 and 0.45 and gives
// 0.875.
float Drivetrain::TorqueCurve(float share) {
    // A diesel's broad plateau: strong low down, falling off towards the limiter.
    static const float kShare[] = {0.0f, 0.15f, 0.45f, 0.7f, 1.0f};
    static const float kTorque[] = {0.6f, 0.75f, 1.0f, 0.95f, 0.7f};
    if (share <= kShare[0]) return kTorque[0];
    for (int i = 1; i < 5; ++i)
        if (share <= kShare[i]) {
            const float t = (share - kShare[i - 1]) / (kShare[i] - kShare[i - 1]);
            return kTorque[i - 1] + t * (kTorque[i] - kTorque[i - 1]);
        }
    return kTorque[4];
}

// With the default inputs and ratios the wheel turns at 50 rad/s at top speed and the engine at
// about 628, so the result is about 12.57. The lower bounds prevent division by zero.
float Drivetrain::FinalDrive(const Input& in) const {
    const float top = gearRatios.empty() ? 1.0f : gearRatios.back();
    const float wheelAtTop = std::max(in.topSpeed, 1.0f) / std::max(in.wheelRadius, 0.05f);
    return in.maxRPM / kRadPerSecToRPM / (wheelAtTop * top);
}

Drivetrain::Output Drivetrain::Step(const Input& in, double dt) {
    const auto step = static_cast<float>(dt);
    const int gears = static_cast<int>(gearRatios.size());
    if (gears == 0) return {};
    // Reverse engages only below 1 m/s forward; until then the forward gear stays in.
    if (in.reverse && in.forwardSpeed < 1.0f)
        m_gear = -1;
    else if (!in.reverse && m_gear < 0)
        m_gear = 1;
    // Keeps the index below valid if gearRatios has been shortened since the last step.
    m_gear = std::min(m_gear, gears);
    const float finalDrive = FinalDrive(in);
    const float ratio = m_gear < 0 ? reverseRatio : gearRatios[static_cast<size_t>(m_gear - 1)];
    // Revolutions with the clutch fully closed: with the defaults, 10 m/s in third gives about
    // 4320.
    const float coupled =
        std::fabs(in.forwardSpeed) / std::max(in.wheelRadius, 0.05f) * ratio * finalDrive * kRadPerSecToRPM;

    if (!in.engineRunning) {
        m_rpm = 0;
        m_shiftTimer = 0;
        return {0, 0};
    }
    // Below the launch revolutions the clutch slips: the engine revs with the pedal, not the wheels.
    const float launch = in.minRPM + std::clamp(in.throttle, 0.0f, 1.0f) * (0.45f * in.maxRPM - in.minRPM);
    const float target = std::max({coupled, launch, in.minRPM});
    // Closes a fifth of the gap in a 0.02 s step; the cap at 1 stops long steps from overshooting.
    m_rpm += (target - m_rpm) * std::min(1.0f, 10.0f * step);
    m_rpm = std::clamp(m_rpm, in.minRPM, in.maxRPM * 1.02f);

    if (m_shiftTimer > 0) {
        m_shiftTimer = std::max(0.0f, m_shiftTimer - step);
    } else if (m_gear > 0) {
        // Shifts go by coupled revolutions, so revving on a slipping clutch cannot trigger one.
        // The thresholds lie far enough apart for the default ratios: changing from third to
        // fourth at 5280 drops to about 3813, well above the 2520 that would change back down.
        if (coupled > upShiftShare * in.maxRPM && m_gear < gears && in.throttle > 0.05f) {
            ++m_gear;
            m_shiftTimer = shiftTime;
        } else if (coupled < downShiftShare * in.maxRPM && m_gear > 1) {
            --m_gear;
            m_shiftTimer = shiftTime * 0.5f;
        }
    }

    Output out;
    out.rpm = m_rpm;
    if (m_shiftTimer > 0 || in.throttle <= 0) return out;
    if (m_gear < 0 && std::fabs(in.forwardSpeed) > maxReverseSpeed) return out;
    // Checked on the wheel-driven revolutions, so it caps road speed in the current gear.
    if (coupled >= in.maxRPM) return out;  // the limiter
    const float torque = std::clamp(in.throttle, 0.0f, 1.0f) * in.maxTorque * TorqueCurve(m_rpm / in.maxRPM);
    const float force = torque * ratio * finalDrive * efficiency / std::max(in.wheelRadius, 0.05f);
    out.driveForce = m_gear < 0 ? -force : force;
    return out;
}

}  // namespace kits
