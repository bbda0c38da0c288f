#pragma once

namespace kits {

/// What a driver asks of a vehicle this moment: set by the player's input source (keyboard, touch
/// buttons, tilt, steering wheel) or the autopilot, read by the vehicle at each physics step. The
/// vehicle ignores it while its `canControl` flag is off.
struct VehicleInput {
    /// 0..1: accelerator pedal.
    float throttle = 0.0f;
    /// 0..1: service brake.
    float brake = 0.0f;
    /// -1..1: full left to full right.
    float steer = 0.0f;
    /// Selects reverse: the throttle then drives backwards (taken once the vehicle has nearly
    /// stopped; until then the throttle brakes).
    bool reverse = false;
};

}  // namespace kits
