#include "engine/render/Camera.h"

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

}  // namespace engine
