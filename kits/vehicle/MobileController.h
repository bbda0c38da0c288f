#pragma once

namespace kits {

/// How a phone player drives: on-screen touch buttons, tilting the device, or an on-screen wheel.
enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2 };

}  // namespace kits
