#pragma once

namespace engine {
class BindingRegistry;
}

namespace game {

/// Registers the level's checkpoints, messages, typewriter, cargo zones, guidance arrow, fade panel,
/// fuel station and the level controller's fuel operations, by their own names.
void RegisterGameplayBindings(engine::BindingRegistry& registry);

}  // namespace game
