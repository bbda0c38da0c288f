#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace kits {

class VehicleController;

/// The vehicle kit's scene manager, on the kit's surviving object: which vehicle the player drives.
/// A vehicle registers itself when it wakes as a player vehicle; a destroyed one reads as none.
class VehicleSceneManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "VehicleSceneManager";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);
    engine::Handle<VehicleController> activePlayerVehicle;

    void RegisterPlayerVehicle(VehicleController& vehicle);
    /// The manager of `engine`, created with the kit's object on first use.
    static VehicleSceneManager& Of(engine::Engine& engine);
};

/// The kit's surviving object ("VehicleKit"), holding its scene manager and its settings.
engine::GameObject& VehicleKitObject(engine::Engine& engine);

}  // namespace kits
