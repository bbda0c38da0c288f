/*
 * Finds or creates an engine's input service and reads axis values from its map.
 */
#include "engine/input/Input.h"

#include <memory>

#include "engine/core/Engine.h"

namespace engine {

Input& Input::Of(Engine& engine) {
    if (Input* input = engine.FindSystem<Input>()) return *input;
    return engine.AddSystem(std::make_unique<Input>());
}

float Input::GetAxis(std::string_view name) const {
    // The map's transparent comparator allows this lookup without building a std::string.
    auto it = m_axes.find(name);
    return it == m_axes.end() ? 0.0f : it->second;
}

}  // namespace engine
