/*
 * Spins an object by composing a small turn onto its local rotation each frame.
 */
#include "game/cargo/moveObstacle.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace game {

void moveObstacle::Bind(engine::BindingRegistry& r) {
    r.Type<moveObstacle>().Field("speed", &moveObstacle::speed);
}

void moveObstacle::Update() {
    const float degrees = speed * static_cast<float>(time().deltaTime());
    if (degrees == 0.0f) return;
    engine::Transform& t = gameObject().transform();
    // Multiplying on the right turns about the object's own axis, even when it is tilted;
    // normalising stops rounding errors building up over many frames. Speed 5 over 0.02 s adds 0.1
    // degrees.
    t.localRotation =
        glm::normalize(t.localRotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

}  // namespace game
