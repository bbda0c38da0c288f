/*
 * Holds its object at `height` above the target; without a target the last pose stays.
 */
#include "kits/nav/Minimap.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/GameObject.h"

namespace kits {

void Minimap::LateUpdate() {
    engine::GameObject* t = target.Get();
    if (t == nullptr) return;
    const glm::vec3 p = t->position();
    gameObject().SetPosition(glm::vec3(p.x, p.y + height, p.z));
    // Only the yaw is taken over, so a target pitching or rolling does not tip the map.
    const float yaw = rotateWithTarget ? engine::YawDegrees(t->rotation()) : 0.0f;
    gameObject().SetRotation(engine::EulerDegrees(90.0f, yaw, 0.0f));
}

void Minimap::Bind(engine::BindingRegistry& r) {
    r.Type<Minimap>().Field("target", &Minimap::target).Field("height", &Minimap::height);
}

}  // namespace kits
