#pragma once

namespace engine {
class BindingRegistry;
}

namespace kits {

/// Registers the kits' component types by name: each type's static Bind, from the list in KitTypes.cpp.
void RegisterKitTypes(engine::BindingRegistry& registry);

}  // namespace kits
