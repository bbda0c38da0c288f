#pragma once

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

/// Small vector steps the on-foot and animal controls share.
namespace game::steering {

/// `v` divided by its length when that is above 0.00001, else the zero vector.
inline glm::vec3 Normalised(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

/// `v` with its vertical part dropped.
inline glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

/// `v` turned 90° clockwise seen from above, about the vertical: +z becomes +x.
inline glm::vec3 ClockwiseQuarterTurn(const glm::vec3& v) {
    return {v.z, v.y, -v.x};
}

/// The rotation whose forward (+z) axis points along `direction`, with the world's up as up (or, for
/// a vertical direction, +z as up). `direction` must not be zero.
inline glm::quat LookRotation(const glm::vec3& direction) {
    const glm::vec3 f = glm::normalize(direction);
    glm::vec3 up(0, 1, 0);
    if (std::abs(glm::dot(f, up)) > 0.9999f) up = {0, 0, 1};
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace game::steering
