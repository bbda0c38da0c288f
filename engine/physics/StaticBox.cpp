/*
 * Builds an obstacle from an ordinary child object and a box collider. No Rigidbody is added to
 * it, and its pose is local, so it is placed relative to `parent`.
 */
#include "engine/physics/StaticBox.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

BoxCollider& CreateStaticBox(GameObject& parent, std::string name, const glm::vec3& position,
                             const glm::vec3& size, float yawDegrees) {
    GameObject& box = parent.CreateChild(std::move(name));
    box.transform().localPosition = position;
    box.transform().localRotation = EulerDegrees(0, yawDegrees, 0);
    auto& collider = box.AddComponent<BoxCollider>();
    collider.size = size;
    return collider;
}

}  // namespace engine
