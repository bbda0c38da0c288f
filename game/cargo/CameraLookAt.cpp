/*
 * Finds the main camera once, in Awake, then re-aims it from Update through two handles; while
 * either reads null, the camera keeps its rotation.
 */
#include "game/cargo/CameraLookAt.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/cargo/Steering.h"

namespace game {

void CameraLookAt::Bind(engine::BindingRegistry& r) {
    r.Type<CameraLookAt>()
        .Field("lookAtPos", &CameraLookAt::lookAtPos)
        .Field("cameraMain", &CameraLookAt::cameraMain);
}

void CameraLookAt::Awake() {
    engine::Camera* camera = engine::Camera::Main(engine());
    cameraMain = camera != nullptr ? &camera->gameObject() : nullptr;
}

void CameraLookAt::Update() {
    engine::GameObject* camera = cameraMain.Get();
    engine::GameObject* target = lookAtPos.Get();
    if (camera == nullptr || target == nullptr) return;
    const glm::vec3 d = target->position() - camera->position();
    // Compares squared length, so the cut-off is 0.00001 units: closer than that the offset gives
    // no usable direction.
    if (glm::dot(d, d) < 1e-10f) return;
    camera->SetRotation(steering::LookRotation(d));
}

}  // namespace game
