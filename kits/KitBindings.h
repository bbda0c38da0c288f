#pragma once

namespace engine {
class BindingRegistry;
}

namespace kits {

/// Registers the kits' components by name.
void RegisterKitBindings(engine::BindingRegistry& registry);

}  // namespace kits
