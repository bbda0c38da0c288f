/*
 * Runs one delayed call as a coroutine, whose id in m_routine lets OnEnable replace a pending wait
 * and OnDisable cancel it.
 */
#include "engine/anim/AnimationEvent.h"

#include "engine/core/Engine.h"

namespace engine {

void AnimationEvent::OnEnable() {
    if (m_routine != 0) StopCoroutine(m_routine);
    m_routine = StartCoroutine(Fire());
}

void AnimationEvent::OnDisable() {
    if (m_routine != 0) StopCoroutine(m_routine);
    m_routine = 0;
}

Routine AnimationEvent::Fire() {
    co_await WaitForSeconds(time);
    // Cleared before the call, so an operation that deactivates this object does not make
    // OnDisable stop the routine that is still running.
    m_routine = 0;
    if (!targetType.empty() && !target) {
        if (Component* found = engine().FindComponentByType(targetType))
            engine().CallOperation(*found, operation, args);
        co_return;
    }
    Component* receiver = target.Get();
    if (receiver == nullptr) {
        log().LogError("AnimationEvent on \"" + gameObject().name() + "\": its target is gone, " + operation +
                       " not called");
        co_return;
    }
    engine().CallOperation(*receiver, operation, args);
}

}  // namespace engine
