#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"

namespace engine {
class Component;
class Engine;
struct FieldBinding;
}  // namespace engine

namespace app {

/// A player's tap on a panel that a component's object field names (`CheckpointMngr.checkpointContainer`,
/// the type's first live component, preferring one active in the hierarchy): when the panel is open,
/// clicks its first live button. The component and its field are looked up again only when components
/// have been made since the last look or the one found has gone or been hidden. Main thread.
class PanelClicker {
public:
    /// `typeName` is a bound component type, `field` one of its fields holding an object or component.
    PanelClicker(engine::Engine& engine, std::string_view typeName, std::string_view field);

    /// Clicks the first interactable button in the open panel that takes the click; false when the
    /// panel is not open (or its component is not in the loaded scenes) or no button took it.
    bool ClickIfOpen();

private:
    engine::Component* Owner();

    engine::Engine& m_engine;
    std::string m_typeName;
    std::string m_fieldName;
    engine::Handle<engine::Component> m_owner;
    const engine::FieldBinding* m_field = nullptr;
    uint64_t m_lookedAt = UINT64_MAX;
};

}  // namespace app
