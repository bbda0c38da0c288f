#include "kits/nav/MinimapFrame.h"

#include <glm/geometric.hpp>

namespace kits {

MinimapFrame MinimapFrame::Of(const glm::vec3& origin, const glm::vec3& forward, bool turn) {
    MinimapFrame f;
    f.origin = origin;
    const glm::vec2 flat{forward.x, forward.z};
    if (turn && glm::dot(flat, flat) > 1e-12f) f.up = glm::normalize(flat);
    // Yaw turns +z towards +x, so the right of a heading (x, z) is (z, -x).
    f.right = {f.up.y, -f.up.x};
    return f;
}

glm::vec2 MinimapFrame::ToMap(const glm::vec3& world) const {
    const glm::vec2 rel{world.x - origin.x, world.z - origin.z};
    return {glm::dot(rel, right), glm::dot(rel, up)};
}

}  // namespace kits
