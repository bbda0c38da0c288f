#pragma once

namespace engine {
class BindingRegistry;
}

namespace game {

/// Registers the menu's components (MenuMngr, MngrSettingPause, Rating and the menu widgets) by name.
void RegisterMenuBindings(engine::BindingRegistry& registry);

}  // namespace game
