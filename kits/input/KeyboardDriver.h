#pragma once

#include "kits/vehicle/VehicleInput.h"

namespace kits {

/// The driving controls a keyboard (or any set of on/off buttons) holds.
enum class DriveControl { Throttle, Brake, SteerLeft, SteerRight, Handbrake };

/// Turns held on/off controls into a vehicle's input the way a pedal-less driver expects: the throttle
/// drives forwards (braking first while the vehicle still rolls backwards); the brake brakes while the
/// vehicle moves forwards and, once it has nearly stopped, drives it backwards; the handbrake brakes
/// fully whatever else is held; left and right steer fully and cancel each other. Plain state; any
/// thread, though the window build drives it from the main thread.
class KeyboardDriver {
public:
    /// Below this speed (km/h) the vehicle counts as stopped, so the brake key selects reverse.
    static constexpr float kStoppedSpeed = 1.5f;

    void Set(DriveControl control, bool held);
    bool held(DriveControl control) const { return (m_held & Bit(control)) != 0; }
    bool anyHeld() const { return m_held != 0; }
    /// Lets go of everything (the window lost focus).
    void ReleaseAll() { m_held = 0; }

    /// The input for a vehicle moving at `speedKmh` along its forward axis (negative backwards).
    VehicleInput CommandFor(float speedKmh) const;

private:
    static unsigned Bit(DriveControl c) { return 1u << static_cast<unsigned>(c); }
    unsigned m_held = 0;
};

}  // namespace kits
