#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Prefab.h"
#include "game/menu/GarageCard.h"

namespace game::scenes {

/// The player trucks in garage order. The menu's garage shows them in the same order.
std::vector<engine::Prefab> TruckTemplates();
/// What the garage card says about each of them, in the same order: name, top speed, power, load.
std::vector<GarageCard::Figures> TruckFigures();

/// How each truck looks, in garage order: its model (assets/models) and its paint.
struct TruckLook {
    const char* model;
    glm::vec3 paint;
};
std::vector<TruckLook> TruckLooks();

}  // namespace game::scenes
