#pragma once

namespace engine {
class BindingRegistry;
}

namespace game {

/// Registers the sound components (SoundMngr's clip list, AudioSourceCheck, RadioManager, the level
/// controller's music switch and horn) and the start-up scene components by their own names.
void RegisterSoundAndStartupBindings(engine::BindingRegistry& registry);

}  // namespace game
