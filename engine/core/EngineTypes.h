#pragma once

namespace engine {

class BindingRegistry;

/// Registers the engine's own component types (Text, Image, Button, AudioSource, ...) by name: each
/// type's static Bind, from the list in EngineTypes.cpp.
void RegisterEngineTypes(BindingRegistry& registry);

}  // namespace engine
