#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace kits {

/// How the map lays the world out round the truck, seen from above: `ToMap` gives a world point's
/// place in metres from the truck, x to the map's right and y up the map. A map turned with the truck
/// has the truck's heading up and the 3D view's right (+x of a truck facing +z, the world being
/// left-handed) to the right, so a road that bends right on the windscreen bends right on the map; a
/// map that does not turn has +z up and +x to the right. Plain values; any thread.
struct MinimapFrame {
    glm::vec3 origin{0.0f};
    /// Unit directions on the ground (x, z) of the map's up and right.
    glm::vec2 up{0.0f, 1.0f};
    glm::vec2 right{1.0f, 0.0f};

    /// Round `origin`, heading as `forward` (any length, its height ignored) when `turn` is set.
    static MinimapFrame Of(const glm::vec3& origin, const glm::vec3& forward, bool turn);
    glm::vec2 ToMap(const glm::vec3& world) const;
};

}  // namespace kits
