#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/bindings/Value.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class GameObject;

/// A button. A click (by a player or a scenario's tap) calls its listeners in order, and only while
/// the button is interactable and its object active. Scene data binds listeners to bound operations.
class Button : public Component {
public:
    static constexpr std::string_view kTypeName = "Button";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);
    bool interactable = true;
    /// Drawn as unavailable while still taking clicks (a buy button short of money, whose tap
    /// explains why).
    bool looksDisabled = false;
    /// The mark (a tick) whose showing says this button is the chosen one of a set of options; set
    /// where the scene is built, shown and hidden by the option's owner. None for a plain button.
    Handle<GameObject> selectionMark;
    /// Whether the button is drawn as the chosen one: its selection mark is alive and shown.
    bool selected() const;

    void AddListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    /// Calls operation `op` of `target` with `args`, if the target still exists.
    void AddListener(Handle<Component> target, std::string op, std::vector<Value> args = {});
    void RemoveAllListeners() { m_listeners.clear(); }
    /// A player's click; false when it did nothing.
    bool Click();
    size_t listenerCount() const { return m_listeners.size(); }

private:
    std::vector<std::function<void()>> m_listeners;
};

}  // namespace engine
