#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

/// A template of an object tree: a name and a function that builds the tree under a fresh root, as
/// scene data does. Engine::Instantiate builds a copy and then wakes its components.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
