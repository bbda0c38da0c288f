#pragma once

#include "engine/core/Component.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// A spinning obstacle (windmill sails, a turnstile gate): every frame its object turns about its own
/// vertical axis by `speed` × frame time degrees; 0 stands still, a negative speed spins the other
/// way. Colliders on it and its children turn with it. Main thread.
class moveObstacle : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "moveObstacle";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    /// Degrees per second.
    float speed = 5.0f;

    void Update() override;
};

}  // namespace game
