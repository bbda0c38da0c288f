#pragma once

#include <vector>

#include "engine/scene/Prefab.h"

namespace game::scenes {

/// The player trucks in garage order. The menu's garage shows them in the same order.
std::vector<engine::Prefab> TruckTemplates();

}  // namespace game::scenes
