#pragma once

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {
class GameMngr;
}

namespace game::scenes {

/// The farmyard of the cow level, under its level object: the parked model of every garage truck
/// under a PlayerOnEnable (each with its loading set), the two cows and their views, the loading
/// trigger at the parked truck's tail, the yard's main camera, a barn and fences, a windmill and a
/// turnstile gate that spin, a farmer walking a round on a scripted stick, and animals by the road
/// that fall over when the truck touches them. `spawn` and `spawnYaw` are the level's truck spawn.
void BuildCowYard(engine::GameObject& level, GameMngr& gm, glm::vec3 spawn, float spawnYaw);

}  // namespace game::scenes
