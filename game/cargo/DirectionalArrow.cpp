#include "game/cargo/DirectionalArrow.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/GameObject.h"

namespace game {

engine::Handle<DirectionalArrow> DirectionalArrow::instance;

void DirectionalArrow::Awake() {
    instance = *this;
}

void DirectionalArrow::ArrowOn() {
    if (engine::GameObject* shown = targetObject.Get()) shown->SetActive(true);
}

void DirectionalArrow::ArrowOff() {
    if (engine::GameObject* shown = targetObject.Get()) shown->SetActive(false);
}

void DirectionalArrow::LateUpdate() {
    if (!updateOn) return;
    engine::GameObject* aim = target.Get();
    if (aim == nullptr) return;
    const glm::vec3 toTarget = aim->position() - gameObject().position();
    const float length = glm::length(toTarget);
    if (length < 1e-4f) return;
    const glm::vec3 direction = toTarget / length;
    const glm::vec3 up(0, 1, 0);
    // Straight above or below the arrow there is no heading to keep; hold the last one.
    if (std::abs(glm::dot(direction, up)) > 0.9999f) return;
    // The engine's forward axis is +z, which is what the left-handed look-at builds.
    gameObject().SetRotation(glm::quatLookAtLH(direction, up));
}

void DirectionalArrow::Bind(engine::BindingRegistry& r) {
    using A = DirectionalArrow;
    r.Type<A>()
        .StaticField("instance", &A::instance)
        .Field("target", &A::target)
        .Field("targetObject", &A::targetObject)
        .Field("updateOn", &A::updateOn)
        .Op("ArrowOn", &A::ArrowOn)
        .Op("ArrowOff", &A::ArrowOff);
}

}  // namespace game
