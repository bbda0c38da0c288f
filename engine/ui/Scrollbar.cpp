/*
 * Exposes the bar's value to the binding registry; writes pass through SetValue's clamp.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/bindings/Bindings.h"

namespace engine {

void Scrollbar::Bind(BindingRegistry& r) {
    r.Type<Scrollbar>()
        .Property("value", &Scrollbar::value, &Scrollbar::SetValue)
        .Custom("enabled", EnabledField());
}

}  // namespace engine
