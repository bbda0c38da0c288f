/*
 * Freezes the level's clock while the map is open; disabling and destroying both go through Close,
 * which does nothing when already closed.
 */
#include "kits/nav/FullMap.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"

namespace kits {

void FullMap::Bind(engine::BindingRegistry& r) {
    r.Type<FullMap>()
        .Getter<FullMap>("shown", [](FullMap& m) { return m.shown(); })
        .Op("Open", &FullMap::Open)
        .Op("Close", &FullMap::Close);
}

void FullMap::Open() {
    // A second Open would otherwise save the 0 set below, and Close would leave the level frozen.
    if (m_shown || !isActiveAndEnabled()) return;
    m_shown = true;
    m_timeScale = engine().time().timeScale();
    engine().time().SetTimeScale(0);
}

void FullMap::Close() {
    if (!m_shown) return;
    m_shown = false;
    engine().time().SetTimeScale(m_timeScale);
}

void FullMap::OnDisable() {
    Close();
}

void FullMap::OnDestroy() {
    Close();
}

}  // namespace kits
