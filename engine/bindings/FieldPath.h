#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/bindings/Bindings.h"
#include "engine/bindings/Value.h"

namespace engine {

class Engine;

/// Resolves paths such as `GameMngr.levels[3]/1` or `GameMngr.playerClone.PlayerMngr.barrels` against a
/// running engine. The first segment names a bound component type (its first live component); then
/// each segment is a field of the current component (with an optional [list index] and /child
/// positions), or the name of a component type on the current object. Main thread only.
class FieldPath {
public:
    struct Result {
        Value value;
        /// Where the last field lives, for writes; empty when the path ended in a child hop or a component.
        Component* owner = nullptr;
        const FieldBinding* field = nullptr;
        std::optional<size_t> index;
    };

    /// The value at `path`, or nullopt with `error` set.
    static std::optional<Result> Resolve(Engine& engine, std::string_view path, std::string& error);
    /// Writes `value` to the field at `path`; false with `error` set when it cannot.
    static bool Assign(Engine& engine, std::string_view path, const Value& value, std::string& error);

    /// The object a value refers to (an object, or a component's object), or nullptr.
    static GameObject* ObjectOf(const Value& value);
};

}  // namespace engine
