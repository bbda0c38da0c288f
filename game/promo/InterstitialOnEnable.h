#pragma once

#include "engine/core/Component.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// Placed on a panel that carries the cross-promotion icon: when the panel's object is deactivated it
/// hides the icon (skipped when there is no cross-promotion controller). Activation does nothing.
class InterstitialOnEnable : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "InterstitialOnEnable";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

protected:
    void OnDisable() override;
};

}  // namespace game
