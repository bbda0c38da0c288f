#include "engine/render/Camera.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace engine {

namespace {
bool IsMain(const Camera& camera) {
    return camera.isActiveAndEnabled() && camera.gameObject().CompareTag("MainCamera");
}
}  // namespace

Camera* Camera::Main(Engine& engine) {
    // The last answer, while it still qualifies; a handle, so a camera gone with its scene is never
    // handed out. Looked up again (without allocating) only when it no longer does.
    static Handle<Camera> cached;
    if (Camera* camera = cached.Get(); camera != nullptr && &camera->engine() == &engine && IsMain(*camera))
        return camera;
    Component* found = engine.FindComponent([](Component& c) {
        auto* camera = dynamic_cast<Camera*>(&c);
        return camera != nullptr && IsMain(*camera);
    });
    auto* camera = static_cast<Camera*>(found);
    cached = Handle<Camera>(camera);
    return camera;
}

void Camera::Bind(BindingRegistry& r) {
    r.Type<Camera>().Field("fieldOfView", &Camera::fieldOfView).Custom("enabled", EnabledField());
}

}  // namespace engine
