/*
 * Applies the pointer's movement to the object's rotation each frame, then overwrites that
 * rotation with one rebuilt from the main camera's forward direction. The turn is stored before
 * the camera is read, so when this object is the main camera the rebuild starts from the new
 * rotation.
 */
#include "game/menu/RotateCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace game {

void RotateCamera::Update() {
    const engine::Input& input = engine::Input::Of(engine());
    const auto dt = static_cast<float>(time().deltaTime());
    const float dx = input.GetAxis("Mouse X");
    const float dy = input.GetAxis("Mouse Y");
    engine::GameObject& self = gameObject();

    glm::quat turned = self.rotation();
    turned = turned * glm::angleAxis(glm::radians(-dy * MouseRotateSpeed * dt), glm::vec3(1, 0, 0));
    turned = turned * glm::angleAxis(glm::radians(dx * MouseRotateSpeed * dt), glm::vec3(0, 1, 0));
    self.SetRotation(glm::normalize(turned));

    engine::Camera* camera = engine::Camera::Main(engine());
    if (camera == nullptr) return;
    // Pitch and yaw of the camera's forward axis; rebuilding from those two leaves no roll.
    const glm::vec3 f = camera->gameObject().rotation() * glm::vec3(0, 0, 1);
    const float yaw = std::atan2(f.x, f.z);
    // A forward y of 0.5 gives a pitch of -30 degrees. The clamp keeps a y rounded just past 1
    // from making asin return NaN.
    const float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f));
    self.SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0)));
}

void RotateCamera::Bind(engine::BindingRegistry& r) {
    r.Type<RotateCamera>().Field("MouseRotateSpeed", &RotateCamera::MouseRotateSpeed);
}

}  // namespace game
