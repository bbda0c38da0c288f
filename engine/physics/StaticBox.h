#pragma once

#include <glm/vec3.hpp>
#include <string>

namespace engine {

class BoxCollider;
class GameObject;

/// Builds a static obstacle (a building, a wall, a rock beside the road) as scene data: a child of
/// `parent` named `name` whose centre stands at `position` (local to `parent`, the base at
/// position.y - size.y / 2), turned `yawDegrees` about the vertical, with a solid box collider of
/// `size` (full extents, metres). Returns the collider.
BoxCollider& CreateStaticBox(GameObject& parent, std::string name, const glm::vec3& position,
                             const glm::vec3& size, float yawDegrees = 0);

}  // namespace engine
