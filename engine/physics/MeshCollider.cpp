/*
 * Registers a mesh collider's model by member pointer and its enabled state through
 * EnabledField().
 */
#include "engine/physics/MeshCollider.h"

#include "engine/bindings/Bindings.h"

namespace engine {

void MeshCollider::Bind(BindingRegistry& r) {
    r.Type<MeshCollider>().Field("model", &MeshCollider::model).Custom("enabled", EnabledField());
}

}  // namespace engine
