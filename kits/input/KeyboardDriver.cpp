/*
 * Keeps the held controls as bits, so a repeated press or release changes nothing, and derives a
 * fresh input from them and the speed on each call.
 */
#include "kits/input/KeyboardDriver.h"

namespace kits {

void KeyboardDriver::Set(DriveControl control, bool isHeld) {
    if (isHeld)
        m_held |= Bit(control);
    else
        m_held &= ~Bit(control);
}

VehicleInput KeyboardDriver::CommandFor(float speedKmh) const {
    VehicleInput c;
    const bool forward = held(DriveControl::Throttle);
    const bool back = held(DriveControl::Brake);
    if (forward && !back) {
        if (speedKmh < -kStoppedSpeed)
            c.brake = 1.0f;
        else
            c.throttle = 1.0f;
    } else if (back && !forward) {
        // At 5 km/h the brake key brakes; at 1 km/h, or when already rolling backwards, it drives
        // in reverse.
        if (speedKmh > kStoppedSpeed) {
            c.brake = 1.0f;
        } else {
            c.reverse = true;
            c.throttle = 1.0f;
        }
    } else if (back && forward) {
        c.brake = 1.0f;
    }
    c.steer = (held(DriveControl::SteerRight) ? 1.0f : 0.0f) - (held(DriveControl::SteerLeft) ? 1.0f : 0.0f);
    // Comes last so that it overrides the pedals; the steering and the reverse flag set above
    // stay.
    if (held(DriveControl::Handbrake)) {
        c.throttle = 0.0f;
        c.brake = 1.0f;
    }
    return c;
}

}  // namespace kits
