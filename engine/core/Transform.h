#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// Position, rotation and scale of an object relative to its parent.
struct Transform {
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
};

/// A world position and rotation, as a placement point hands them out.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// Rotation from Euler angles in degrees (pitch about x, yaw about y, roll about z), yaw applied first.
glm::quat EulerDegrees(float x, float y, float z);
/// Yaw in degrees of a rotation's forward (+z) axis, measured from +z towards +x.
float YawDegrees(const glm::quat& rotation);

}  // namespace engine
