/*
 * Tracks whether a set of folded controls is open. Open, Close and Toggle all go through Set,
 * which marks the tree changed only when the state flips. Update adds up idle time while open and
 * closes once it reaches closeAfter.
 */
#include "engine/ui/Drawer.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"

namespace engine {

void Drawer::Fold(GameObject& control) {
    m_contents.emplace_back(&control);
    if (Button* button = control.GetComponent<Button>()) {
        // The listener holds a handle rather than a raw pointer, so a click after the drawer is
        // gone does nothing.
        const Handle<Component> self(this);
        button->AddListener([self] {
            if (auto* drawer = static_cast<Drawer*>(self.Get())) drawer->Close();
        });
    }
}

bool Drawer::Holds(const GameObject& object) const {
    for (const Handle<GameObject>& h : m_contents)
        if (h.Get() == &object) return true;
    return false;
}

void Drawer::Open() { Set(true); }
void Drawer::Close() { Set(false); }
void Drawer::Toggle() { Set(!m_open); }

void Drawer::Set(bool open) {
    // Reset before the early return, so opening an already open drawer restarts its countdown.
    m_idle = 0;
    if (open == m_open) return;
    m_open = open;
    engine().MarkTreeChanged();  // what the layout draws changes with it
}

void Drawer::Update() {
    if (!m_open) return;
    m_idle += time().deltaTime();
    if (m_idle >= closeAfter) Close();
}

void Drawer::Bind(BindingRegistry& r) {
    r.Type<Drawer>()
        .Field("closeAfter", &Drawer::closeAfter)
        .Op("Toggle", &Drawer::Toggle)
        .Op("Open", &Drawer::Open)
        .Op("Close", &Drawer::Close);
}

}  // namespace engine
