/*
 * Clicks a button in a panel reached through a component's bound field, keeping the component and
 * the field's binding between calls.
 */
#include "app/PanelClicker.h"

#include "engine/bindings/FieldPath.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace app {

PanelClicker::PanelClicker(engine::Engine& engine, std::string_view typeName, std::string_view field)
    : m_engine(engine), m_typeName(typeName), m_fieldName(field) {}

engine::Component* PanelClicker::Owner() {
    engine::Component* owner = m_owner.Get();
    // A null, outdated or hidden owner fails this test, so a search that found nothing is made
    // again on the next call.
    if (owner != nullptr && m_lookedAt == m_engine.componentsMade() && owner->gameObject().activeInHierarchy())
        return owner;
    m_lookedAt = m_engine.componentsMade();
    owner = m_engine.FindComponentByType(m_typeName);
    m_owner = owner;
    const engine::TypeBinding* type = m_engine.bindings().Find(m_typeName);
    m_field = type != nullptr ? type->FindField(m_fieldName) : nullptr;
    return owner;
}

bool PanelClicker::ClickIfOpen() {
    engine::Component* owner = Owner();
    if (owner == nullptr || m_field == nullptr) return false;  // that panel's component is not in this scene
    engine::GameObject* panel = engine::FieldPath::ObjectOf(m_field->get(*owner));
    if (panel == nullptr || !panel->activeInHierarchy()) return false;
    // A button that refuses the click does not end the loop: the next interactable one is tried.
    for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>())
        if (button->interactable && button->Click()) return true;
    return false;
}

}  // namespace app
