#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/ComponentHooks.h"
#include "engine/core/ComponentPool.h"
#include "engine/core/Object.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine {

class BindingRegistry;
class Collider;
class DebugLog;
class Engine;
class GameObject;
class PersistentStore;
class Random;
class Time;

/// Behaviour attached to a game object. The engine calls the hooks below on the main thread, in this
/// contract:
///
/// - Awake: once, when the object is first active in the hierarchy (for scene data: after the whole
///   scene's objects and fields are built; for a copied template: after the copy is built; for
///   AddComponent at run time: at once). Inactive objects wait until they are activated.
/// - OnEnable: after Awake and every time the component becomes enabled and its object active.
/// - Start: once, at the start of the first frame in which the component is enabled and active,
///   before its first FixedUpdate or Update.
/// - FixedUpdate: once per physics step (0.02 s of game time; none while the time scale is 0),
///   followed by the physics world's step and then the trigger hooks.
/// - OnTriggerEnter / OnTriggerStay / OnTriggerExit: after a physics step, for every collider pair
///   where one is a trigger; Stay at each step while they overlap.
/// - Update, then the routines and delayed calls that are due, then LateUpdate: once per frame.
/// - OnDisable: when the component is disabled or its object leaves the active hierarchy, and before
///   OnDestroy. Deactivating the object also drops its routines at their next suspension.
/// - OnDestroy: once, when the object or component is destroyed or its scene unloaded (only if Awake ran).
/// - OnApplicationPause / OnApplicationFocus: when the app goes to the background and comes back.
///
/// Objects and components created inside a hook join the frame loop from the next pass; destroying
/// inside a hook makes handles read none at once (or at the end of the frame for Destroy) but the memory
/// is released only at the end of the frame, so nothing is torn down under a running callback.
class Component : public Object {
public:

    ~Component() override = default;
    /// The type name under which the component is bound ("GameMngr", "Text").
    virtual std::string_view TypeName() const = 0;

    GameObject& gameObject() const { return *m_gameObject; }
    Engine& engine() const;
    Time& time() const;
    PersistentStore& store() const;
    DebugLog& log() const;
    Random& random() const;

    bool enabled() const { return Flag(kFlagEnabled); }
    /// Enabling or disabling calls OnEnable/OnDisable when the object is active; routines keep running.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    /// Calls this component's bound operation `name` after `delay` game seconds.
    void Invoke(std::string name, double delay);
    void InvokeRepeating(std::string name, double delay, double interval);
    void CancelInvoke(std::string_view name = {});
    bool IsInvoking(std::string_view name = {}) const;

    template <typename T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    /// Components live in the ComponentPool: made one after another, they sit side by side, and the
    /// frame loop walks them in order. A component type may not ask for more than 16-byte alignment.
    static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ComponentPool::Free(p, size); }

private:
    friend class GameObject;
    friend class Engine;
    // The owner pointer first and the two bytes (m_hooks, m_flags) last, so that a derived type's
    // first fields fill the padding after them: a component with an int of its own takes 32 bytes.
    GameObject* m_gameObject = nullptr;  // the owner; it outlives its components
    uint8_t m_hooks = kAllHooks;  // the per-frame hooks its concrete type overrides
    // The lifecycle state in one byte, so that the frame loop decides whether to call with a single
    // test. ObjectActive copies the object's active-in-hierarchy flag, kept by the object, so that
    // the loop need not touch the object.
    static constexpr uint8_t kFlagObjectActive = 1;
    static constexpr uint8_t kFlagEnabled = 2;
    static constexpr uint8_t kFlagAwake = 4;
    static constexpr uint8_t kFlagStarted = 8;
    static constexpr uint8_t kFlagDestroyed = 16;
    static constexpr uint8_t kLiveMask = kFlagObjectActive | kFlagEnabled | kFlagStarted | kFlagDestroyed;
    static constexpr uint8_t kLiveValue = kFlagObjectActive | kFlagEnabled | kFlagStarted;
    bool Flag(uint8_t flag) const { return (m_flags & flag) != 0; }
    void SetFlag(uint8_t flag, bool on) { m_flags = static_cast<uint8_t>(on ? m_flags | flag : m_flags & ~flag); }
    /// Started, enabled, on an active object and not destroyed: its frame hooks run.
    bool LiveForFrame() const { return (m_flags & kLiveMask) == kLiveValue; }
    uint8_t m_flags = kFlagObjectActive | kFlagEnabled;
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <typename T>
T* engine::Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
