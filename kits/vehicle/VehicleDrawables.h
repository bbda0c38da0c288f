#pragma once

#include "engine/render/RenderScene.h"

namespace engine {
class Engine;
}

namespace kits {

/// What the vehicle and traffic kits put into a rendered frame (a SceneGatherer contributor): every
/// vehicle active in the hierarchy as a body and a cab on six wheels (sized from its hull collider when
/// it has one, whose collider it then claims; painted by its VehicleBody), every parked VehicleBody the
/// same way, every traffic car as a small box, the roads the traffic
/// loops drive on as asphalt strips, and, while the active player vehicle is shown, a camera behind and
/// above it looking ahead. Main thread only.
class VehicleDrawables {
public:
    static void Contribute(engine::Engine& engine, engine::RenderScene& scene);
};

}  // namespace kits
