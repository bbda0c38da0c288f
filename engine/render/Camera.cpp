#include "engine/render/Camera.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"

namespace engine {

Camera* Camera::Main(Engine& engine) {
    for (Component* c : engine.AllComponents()) {
        auto* camera = dynamic_cast<Camera*>(c);
        if (camera != nullptr && camera->isActiveAndEnabled() &&
            camera->gameObject().CompareTag("MainCamera"))
            return camera;
    }
    return nullptr;
}

void Camera::Bind(BindingRegistry& r) {
    r.Type<Camera>().Field("fieldOfView", &Camera::fieldOfView).Custom("enabled", EnabledField());
}

}  // namespace engine
