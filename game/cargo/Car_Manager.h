#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// The vehicle-side start-up component on every truck: when its scene starts it becomes `instance`,
/// sets the game clock back to normal speed (a scene left paused does not stay paused) and takes its
/// object's fifth child (child 4) as `mirror`. Main thread; `instance` reads none once its truck goes.
class Car_Manager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Car_Manager";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    static engine::Handle<Car_Manager> instance;
    engine::Handle<engine::GameObject> mirror;

    void Start() override;
};

}  // namespace game
