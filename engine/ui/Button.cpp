/*
 * Turns a click into calls of the stored listeners, where a bound operation is kept as a closure
 * that finds its target afresh on each click.
 */
#include "engine/ui/Button.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void Button::AddListener(Handle<Component> target, std::string op, std::vector<Value> args) {
    m_listeners.push_back([this, target, op = std::move(op), args = std::move(args)]() {
        if (Component* c = target.Get())
            engine().CallOperation(*c, op, args);
        else
            log().LogError("button \"" + gameObject().name() + "\" is bound to a destroyed " + op);
    });
}

bool Button::selected() const {
    const GameObject* mark = selectionMark.Get();
    // An unset mark counts as not selected, and so does one hidden through a parent.
    return mark != nullptr && mark->activeInHierarchy();
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // A listener may load a scene or destroy this button: work on a copy.
    auto listeners = m_listeners;
    // Listeners added or removed during this loop count from the next click.
    for (auto& l : listeners) l();
    // True even with no listeners: the click was accepted.
    return true;
}

void Button::Bind(BindingRegistry& r) {
    r.Type<Button>()
        .Field("interactable", &Button::interactable)
        .Field("looksDisabled", &Button::looksDisabled)
        .Custom("enabled", EnabledField())
        .Op("Click", &Button::Click);
}

}  // namespace engine
