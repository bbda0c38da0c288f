#pragma once

namespace engine {

class BindingRegistry;

/// Registers the engine's own components (Text, Image, Button, AudioSource, ...) by name.
void RegisterEngineBindings(BindingRegistry& registry);

}  // namespace engine
