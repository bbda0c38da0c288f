#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace game::scenes {

/// The scenes of the game in build order: "Logo", "Splash", "Menu", "GameMenu", "FreeMode".
std::vector<engine::SceneDefinition> BuildOrder();

}  // namespace game::scenes
