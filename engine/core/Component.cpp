/*
 * Connects a component to the engine that owns its game object. Services are reached through the
 * object, and routines and delayed calls go to the engine's scheduler with this component as their
 * owner. Enabling and starting a routine also check the component's flags and its object's state.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

Engine& Component::engine() const {
    return m_gameObject->engine();
}
Time& Component::time() const {
    return engine().time();
}
PersistentStore& Component::store() const {
    return engine().store();
}
DebugLog& Component::log() const {
    return engine().log();
}
Random& Component::random() const {
    return engine().random();
}

bool Component::isActiveAndEnabled() const {
    return Flag(kFlagEnabled) && IsAlive() && m_gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (Flag(kFlagEnabled) == enabled) return;
    SetFlag(kFlagEnabled, enabled);
    if (m_gameObject != nullptr) m_gameObject->engine().MarkTreeChanged();
    // An inactive or not yet woken component only has its flag changed; the engine reads it when
    // the object wakes or becomes active and calls OnEnable then.
    if (!m_gameObject->activeInHierarchy() || !Flag(kFlagAwake) || Flag(kFlagDestroyed)) return;
    if (enabled)
        engine().EnableComponent(*this);
    else
        engine().DisableComponent(*this);
}

RoutineId Component::StartCoroutine(Routine routine) {
    // Refused with a logged error and the id 0.
    if (!IsAlive() || !m_gameObject->activeInHierarchy()) {
        log().LogError(std::string("cannot start a routine on inactive ") + std::string(TypeName()) + " \"" +
                       m_gameObject->name() + "\"");
        return 0;
    }
    return engine().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    engine().routines().Stop(id);
}
void Component::StopAllCoroutines() {
    engine().routines().StopAll(*this);
}

void Component::Invoke(std::string name, double delay) {
    // An interval of 0 marks a single call; InvokeRepeating passes its own interval to the same
    // scheduler method.
    engine().routines().Invoke(*this, std::move(name), delay, 0);
}

void Component::InvokeRepeating(std::string name, double delay, double interval) {
    engine().routines().Invoke(*this, std::move(name), delay, interval);
}

void Component::CancelInvoke(std::string_view name) {
    engine().routines().CancelInvoke(*this, name);
}
bool Component::IsInvoking(std::string_view name) const {
    return engine().routines().IsInvoking(*this, name);
}

}  // namespace engine
