/*
 * Exposes a box collider's trigger flag and enabled switch to name-based bindings.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/bindings/Bindings.h"

namespace engine {

void BoxCollider::Bind(BindingRegistry& r) {
    r.Type<BoxCollider>().Field("isTrigger", &BoxCollider::isTrigger).Custom("enabled", EnabledField());
}

}  // namespace engine
