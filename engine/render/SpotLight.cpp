/*
 * Registers the cone's brightness, reach, angle and night switch under the names data uses, plus
 * the enabled state; colour is left out.
 */
#include "engine/render/SpotLight.h"

#include "engine/bindings/Bindings.h"

namespace engine {

void SpotLight::Bind(BindingRegistry& r) {
    r.Type<SpotLight>()
        .Field("intensity", &SpotLight::intensity)
        .Field("range", &SpotLight::range)
        .Field("spotAngle", &SpotLight::spotAngle)
        .Field("nightOnly", &SpotLight::nightOnly)
        .Custom("enabled", EnabledField());
}

}  // namespace engine
