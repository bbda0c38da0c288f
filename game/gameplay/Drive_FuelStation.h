#pragma once

#include "engine/core/Component.h"

namespace game {

/// A fuel station, on an object with a trigger volume: while the player's truck (tag "Player")
/// stands inside, the level controller's refuel button is shown; when it leaves, it is hidden. The
/// station adds no fuel itself. Other colliders are ignored. Without a level controller it logs one
/// error and does nothing. Main thread only.
class Drive_FuelStation : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Drive_FuelStation";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool m_reportedMissing = false;
};

}  // namespace game
