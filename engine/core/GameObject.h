#pragma once

#include <glm/gtc/quaternion.hpp>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentHooks.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Engine;
class Scene;

/// A node of a scene: name, tag, own active flag, ordered children and a transform, carrying
/// components. Owned by its scene (roots) or its parent; destroyed through Engine::Destroy or
/// Engine::DestroyImmediate, never with delete. Keep Handle<GameObject> across frames, never a pointer.
/// Main thread only.
class GameObject : public Object {
public:
    GameObject(Engine& engine, Scene* scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name);
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    bool activeSelf() const { return m_activeSelf; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Runs Awake/OnEnable or OnDisable on the components whose hierarchy state changes.
    void SetActive(bool active);

    GameObject* parent() const { return m_parent; }
    size_t childCount() const { return m_children.size(); }
    /// Child by position, or nullptr when there is none.
    GameObject* GetChild(size_t index) const;
    /// The first descendant (depth first) with this name, or nullptr.
    GameObject* FindChild(std::string_view name) const;
    /// Appends a new child, active, at the parent's origin.
    GameObject& CreateChild(std::string name);
    /// Moves this object under `parent` (nullptr: a root of its scene), keeping its world pose.
    void SetParent(GameObject* parent);

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// The local transform, for writing. Taking it marks the world pose of this object and its
    /// descendants stale, so write through it at once and do not keep the reference.
    Transform& transform() {
        InvalidateWorld();
        return m_transform;
    }
    const Transform& transform() const { return m_transform; }
    /// World pose, cached: computed again only after this object's or an ancestor's transform changed.
    glm::vec3 position() const {
        if (m_worldDirty) UpdateWorld();
        return m_worldPosition;
    }
    glm::quat rotation() const {
        if (m_worldDirty) UpdateWorld();
        return m_worldRotation;
    }
    /// Raised whenever the world pose may have changed; a holder of a copied pose compares it to know
    /// when to look again, without walking the parent chain.
    uint32_t poseVersion() const { return m_poseVersion; }
    Pose pose() const { return Pose{position(), rotation()}; }
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetPose(const Pose& pose) {
        SetPosition(pose.position);
        SetRotation(pose.rotation);
    }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 lossyScale() const {
        if (m_worldDirty) UpdateWorld();
        return m_worldScale;
    }

    Engine& engine() const { return *m_engine; }
    Scene* scene() const { return m_scene; }

private:
    friend class Engine;
    friend class Scene;
    void AttachComponent(std::unique_ptr<Component> component, uint8_t hooks);
    void RefreshHierarchyState(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    void InvalidateWorld();
    void UpdateWorld() const;

    Engine* m_engine;
    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyQueued = false;
    GameObject* m_parent = nullptr;  // structural link, kept in step by SetParent and destruction
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform m_transform;
    // World pose cache. Invariant: a clean object has clean ancestors, so a dirty one has dirty
    // descendants and invalidation stops at the first descendant already dirty.
    mutable glm::vec3 m_worldPosition{0.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 m_worldScale{1.0f};
    mutable bool m_worldDirty = true;
    uint32_t m_poseVersion = 0;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(alignof(T) <= 16, "the component pool aligns to 16 bytes");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component), HooksOf<T>());
    return ref;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_components)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : m_children)
        if (child->IsAlive())
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_activeInHierarchy) return out;
    for (const auto& c : m_components)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : m_children)
        if (child->IsAlive())
            for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

}  // namespace engine
