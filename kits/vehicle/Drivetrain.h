#pragma once

#include <vector>

namespace kits {

/// The engine and gearbox model of a vehicle, without physics: engine revolutions from wheel speed
/// and gear (with a slipping clutch below the launch speed), a torque curve, automatic gear changes
/// and the drive force at the wheels. The final drive is chosen so that the top gear reaches the top
/// speed at the engine's maximum revolutions, where a limiter cuts the torque. Plain data; one per
/// vehicle, stepped by its controller on the main thread.
class Drivetrain {
public:
    /// Forward gear ratios, first to top.
    std::vector<float> gearRatios{4.2f, 2.7f, 1.8f, 1.3f, 1.0f};
    float reverseRatio = 4.2f;
    float efficiency = 0.85f;
    /// Seconds without drive while a gear changes.
    float shiftTime = 0.35f;
    /// Changes up above this share of the maximum revolutions, down below the other.
    float upShiftShare = 0.88f;
    float downShiftShare = 0.42f;
    /// Fastest backwards speed, m/s.
    float maxReverseSpeed = 4.5f;

    struct Input {
        float forwardSpeed = 0;  // m/s along the vehicle's forward axis
        float throttle = 0;      // 0..1
        bool reverse = false;
        bool engineRunning = false;
        float minRPM = 800;
        float maxRPM = 6000;
        float maxTorque = 1000;  // N·m at the torque curve's peak
        float wheelRadius = 0.5f;
        float topSpeed = 25;  // m/s
    };
    struct Output {
        float rpm = 0;
        /// Total drive force at the wheels' contact, newtons; negative drives backwards.
        float driveForce = 0;
    };

    /// Advances the model by `dt` seconds.
    Output Step(const Input& in, double dt);

    /// 1..gear count forward, -1 reverse.
    int gear() const { return m_gear; }
    bool shifting() const { return m_shiftTimer > 0; }
    float rpm() const { return m_rpm; }
    /// The share of peak torque at `rpmShare` of the maximum revolutions.
    static float TorqueCurve(float rpmShare);
    float FinalDrive(const Input& in) const;

    /// What the model remembers between steps, to put it back as it was (a rewind).
    struct State {
        int gear = 1;
        float rpm = 0;
        float shiftTimer = 0;
    };
    State state() const { return {m_gear, m_rpm, m_shiftTimer}; }
    void SetState(const State& s) {
        m_gear = s.gear;
        m_rpm = s.rpm;
        m_shiftTimer = s.shiftTimer;
    }

private:
    int m_gear = 1;
    float m_rpm = 0;
    float m_shiftTimer = 0;
};

}  // namespace kits
