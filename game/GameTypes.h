#pragma once

namespace engine {
class BindingRegistry;
}

namespace game {

/// Registers the game's component types by their own names: each type's static Bind, from the list in
/// GameTypes.cpp.
void RegisterGameTypes(engine::BindingRegistry& registry);

}  // namespace game
