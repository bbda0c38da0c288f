/*
 * Converts between rotations and angles in degrees, using glm's radian-based functions underneath.
 */
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

glm::quat EulerDegrees(float x, float y, float z) {
    return glm::quat(glm::radians(glm::vec3(x, y, z)));
}

float YawDegrees(const glm::quat& rotation) {
    const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    // The result lies between -180 and 180; forward along +x gives 90.
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace engine
