#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

/// One loaded scene: its name, build index and root objects. Owned by the engine; its objects die
/// with it when another scene is loaded. Main thread only.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex)
        : m_engine(engine), m_name(std::move(name)), m_buildIndex(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    /// Position in the build order; -1 for the survivors of scene loads.
    int buildIndex() const { return m_buildIndex; }
    /// A new active root object.
    GameObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return m_roots; }
    Engine& engine() const { return m_engine; }

private:
    friend class Engine;
    friend class GameObject;
    Engine& m_engine;
    std::string m_name;
    int m_buildIndex;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

}  // namespace engine
