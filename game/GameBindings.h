#pragma once

namespace engine {
class BindingRegistry;
class Engine;
}  // namespace engine

namespace game {

/// Registers the game's components, their fields and operations, by their own names.
void RegisterGameBindings(engine::BindingRegistry& registry);

/// Makes `engine` the game: kit and game bindings, the scene build order. Loads nothing.
void Boot(engine::Engine& engine);

}  // namespace game
