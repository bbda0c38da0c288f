#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace game {

/// Makes `engine` the game: kit and game component types (KitTypes.cpp, GameTypes.cpp), the scene build
/// order. Loads nothing.
void Boot(engine::Engine& engine);

}  // namespace game
