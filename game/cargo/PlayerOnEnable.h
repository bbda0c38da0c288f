#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// The truck model selector of the cow level: at scene start it becomes `instance`, reads the saved
/// "SelectedVehicle" into `TruckNo` and shows that parked model of `Trucks` (one per garage truck, in
/// garage order); the others keep the visibility the scene gives them. A saved index outside `Trucks`
/// logs one error naming it and shows truck 0. Main thread; `instance` reads none once its scene goes.
class PlayerOnEnable : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PlayerOnEnable";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    static engine::Handle<PlayerOnEnable> instance;

    std::vector<engine::Handle<engine::GameObject>> Trucks;
    int TruckNo = 0;

    /// `Trucks[TruckNo]`, or nullptr when the list has no such model.
    engine::GameObject* ParkedTruck() const;

    void Start() override;
};

}  // namespace game
