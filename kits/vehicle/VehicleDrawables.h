#pragma once

#include "engine/render/RenderScene.h"

namespace engine {
class Engine;
}

namespace kits {

/// What the vehicle and traffic kits put into a rendered frame (a SceneGatherer contributor): every
/// vehicle active in the hierarchy as its VehicleBody's model in its paint, with each wheel of the
/// model turned and steered as the nearest physics wheel stands (without a model: a body and a cab on
/// six wheels, sized from its hull collider when it has one; its collider is claimed either way) with
/// its white reversing lamps lit while it is in reverse,
/// every parked VehicleBody the same way with straight wheels, every traffic car without a model of
/// its own as a small box, the roads the traffic
/// loops drive on as asphalt strips, and, while the active player vehicle is shown, a camera behind and
/// above it looking ahead (the scene's ChaseCamera where it has one). Main thread only.
class VehicleDrawables {
public:
    static void Contribute(engine::Engine& engine, engine::RenderScene& scene);
};

}  // namespace kits
