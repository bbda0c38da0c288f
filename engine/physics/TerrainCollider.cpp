/*
 * Makes `model` and `enabled` reachable by name; cell size and area stay unregistered.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/bindings/Bindings.h"

namespace engine {

void TerrainCollider::Bind(BindingRegistry& r) {
    r.Type<TerrainCollider>().Field("model", &TerrainCollider::model).Custom("enabled", EnabledField());
}

}  // namespace engine
