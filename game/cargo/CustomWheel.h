#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class BindingRegistry;
}

namespace kits {
class WheelCollider;
}

namespace game {

/// Keeps a visible wheel where its simulated wheel is: every physics step the world position of
/// `wheel` becomes the position of the wheel collider on this object (its rotation is left alone).
/// Nothing moves while the collider's object has no children. Main thread.
class CustomWheel : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CustomWheel";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    engine::Handle<engine::GameObject> wheel;

    void ApplyLocalPositionToVisuals(kits::WheelCollider* collider);
    void FixedUpdate() override;

private:
    engine::Handle<kits::WheelCollider> m_collider;  // the one on this object, once found
};

}  // namespace game
