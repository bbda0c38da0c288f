#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Component;

/// A field's or an argument's value as scene data, buttons and the scenario runner see it.
using Value =
    std::variant<std::monostate, bool, int64_t, double, std::string, Handle<GameObject>, Handle<Component>>;

/// Human-readable form, for messages ("none" for empty references).
std::string ToString(const Value& value);

}  // namespace engine
