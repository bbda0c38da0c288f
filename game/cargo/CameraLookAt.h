#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// Keeps the main camera looking at a point: taken when the component is created (`cameraMain`), the
/// camera is turned every frame so that its forward axis points at `lookAtPos`, the world's up as up.
/// Main thread; acts while active.
class CameraLookAt : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CameraLookAt";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    engine::Handle<engine::GameObject> lookAtPos;
    engine::Handle<engine::GameObject> cameraMain;

    void Awake() override;
    void Update() override;
};

}  // namespace game
