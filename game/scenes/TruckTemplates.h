#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Prefab.h"
#include "game/menu/GarageCard.h"
#include "game/scenes/TruckFile.h"

namespace game::scenes {

/// The player trucks in garage order, tuned as `file` says. The menu's garage shows them in the same order.
std::vector<engine::Prefab> TruckTemplates(const TruckFile& file = TruckFile::Game());
/// What the garage card says about each of them, in the same order: name, top speed, power, load,
/// and the figures behind its bars.
std::vector<GarageCard::Figures> TruckFigures(const TruckFile& file = TruckFile::Game());

/// How each truck looks, in garage order: its model (assets/models) and its paint.
struct TruckLook {
    const char* model;
    glm::vec3 paint;
};
std::vector<TruckLook> TruckLooks();

}  // namespace game::scenes
