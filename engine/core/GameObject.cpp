/*
 * Keeps the object tree: ownership, activity and world poses. Activity is pushed down at once by
 * RefreshHierarchyState, while poses are lazy: a write marks the subtree stale through
 * InvalidateWorld, and the next read runs UpdateWorld, which pulls from the parent chain. The
 * engine hears of an activity change only once the flags of the whole subtree are settled.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, Scene* scene, std::string name)
    : m_engine(&engine), m_scene(scene), m_name(std::move(name)) {
    m_engine->MarkTreeChanged();
}

GameObject::~GameObject() {
    m_engine->MarkTreeChanged();
    // Components go first: their destructors may still look at their object.
    m_components.clear();
    m_children.clear();
}

GameObject* GameObject::GetChild(size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child beats a direct second child. Inactive objects match too.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& c : m_children) {
        if (c->name() == name) return c.get();
        if (GameObject* g = c->FindChild(name)) return g;
    }
    return nullptr;
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(*m_engine, m_scene, std::move(name));
    child->m_parent = this;
    // A new object has m_activeSelf true, so its hierarchy state is simply that of its parent.
    child->m_activeInHierarchy = m_activeInHierarchy;
    GameObject& ref = *child;
    m_children.push_back(std::move(child));
    return ref;
}

void GameObject::SetName(std::string name) {
    m_name = std::move(name);
    m_engine->MarkTreeChanged();
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_engine->MarkTreeChanged();
    const bool before = m_activeInHierarchy;
    m_activeSelf = active;
    RefreshHierarchyState(m_parent == nullptr || m_parent->m_activeInHierarchy);
    // Under an inactive parent only m_activeSelf changes, so no hooks are due.
    if (before == m_activeInHierarchy) return;
    if (m_activeInHierarchy)
        m_engine->OnBecameActive(*this);
    else
        m_engine->OnBecameInactive(*this);
}

void GameObject::RefreshHierarchyState(bool parentActive) {
    m_activeInHierarchy = parentActive && m_activeSelf;
    for (auto& c : m_components) c->SetFlag(Component::kFlagObjectActive, m_activeInHierarchy);
    for (auto& c : m_children) c->RefreshHierarchyState(m_activeInHierarchy);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_children) c->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == m_parent) return;
    for (GameObject* p = newParent; p != nullptr; p = p->m_parent)
        if (p == this) return;  // would make a cycle
    m_engine->MarkTreeChanged();
    // Read before detaching, while the old parent chain still defines the pose.
    const Pose world = pose();
    const bool before = m_activeInHierarchy;
    std::unique_ptr<GameObject> self = m_engine->Detach(*this);
    if (newParent != nullptr) {
        m_parent = newParent;
        SetSceneRecursive(newParent->m_scene);
        newParent->m_children.push_back(std::move(self));
    } else {
        m_parent = nullptr;
        m_scene->m_roots.push_back(std::move(self));
    }
    // The cached pose came from the old parent. SetPose then solves for new local values; local
    // scale is untouched, so world scale may change.
    InvalidateWorld();
    SetPose(world);
    RefreshHierarchyState(m_parent == nullptr || m_parent->m_activeInHierarchy);
    if (before != m_activeInHierarchy) {
        if (m_activeInHierarchy)
            m_engine->OnBecameActive(*this);
        else
            m_engine->OnBecameInactive(*this);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, uint8_t hooks) {
    m_engine->MarkTreeChanged();
    component->m_gameObject = this;
    component->m_hooks = hooks;
    component->SetFlag(Component::kFlagObjectActive, m_activeInHierarchy);
    Component& ref = *component;
    m_components.push_back(std::move(component));
    // Registration comes last, when owner, hooks and active flag are set and this object owns the
    // component.
    m_engine->RegisterComponent(ref);
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : m_components)
        if (c->IsAlive() && c->TypeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::InvalidateWorld() {
    if (m_worldDirty) return;
    m_worldDirty = true;
    // Counts clean-to-stale changes, not writes: SetPose raises it at most once, since SetRotation
    // finds the object already stale.
    ++m_poseVersion;
    for (auto& c : m_children) c->InvalidateWorld();
}

void GameObject::UpdateWorld() const {
    if (m_parent == nullptr) {
        m_worldPosition = m_transform.localPosition;
        m_worldRotation = m_transform.localRotation;
        m_worldScale = m_transform.localScale;
    } else {
        const glm::vec3 parentScale = m_parent->lossyScale();
        const glm::quat parentRotation = m_parent->rotation();
        // With an unrotated parent at x = 10 and scale 2, local x = 1 gives 10 + 2 * 1 = 12.
        m_worldPosition = m_parent->position() + parentRotation * (parentScale * m_transform.localPosition);
        m_worldRotation = parentRotation * m_transform.localRotation;
        m_worldScale = m_transform.localScale * parentScale;
    }
    m_worldDirty = false;
}

void GameObject::SetPosition(const glm::vec3& world) {
    InvalidateWorld();
    if (m_parent == nullptr) {
        m_transform.localPosition = world;
        return;
    }
    const glm::vec3 scale = m_parent->lossyScale();
    glm::vec3 local = glm::inverse(m_parent->rotation()) * (world - m_parent->position());
    // Undoes UpdateWorld per axis: (12 - 10) / 2 = 1. An axis with zero parent scale cannot be
    // inverted and gets 0.
    for (int i = 0; i < 3; ++i) local[i] = scale[i] != 0 ? local[i] / scale[i] : 0;
    m_transform.localPosition = local;
}

void GameObject::SetRotation(const glm::quat& world) {
    InvalidateWorld();
    // UpdateWorld computes parent * local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    m_transform.localRotation =
        m_parent == nullptr ? world : glm::normalize(glm::inverse(m_parent->rotation()) * world);
}

}  // namespace engine
