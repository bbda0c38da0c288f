/*
 * Sets the scrollbar on this object to 1 at each enable, or does nothing without one.
 */
#include "game/menu/ScrollReset.h"

#include "engine/bindings/Bindings.h"
#include "engine/ui/Scrollbar.h"

namespace game {

void ScrollReset::OnEnable() {
    if (auto* bar = GetComponent<engine::Scrollbar>()) bar->SetValue(1.0f);
}

void ScrollReset::Bind(engine::BindingRegistry& r) {
    r.Type<ScrollReset>();
}

}  // namespace game
