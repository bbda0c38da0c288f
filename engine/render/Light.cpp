/*
 * Makes a light's intensity and enabled state reachable by name through the registry.
 */
#include "engine/render/Light.h"

#include "engine/bindings/Bindings.h"

namespace engine {

void Light::Bind(BindingRegistry& r) {
    r.Type<Light>().Field("intensity", &Light::intensity).Custom("enabled", EnabledField());
}

}  // namespace engine
