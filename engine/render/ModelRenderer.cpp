/*
 * Makes the model name and enabled state reachable by name; paint and shadow casting are not
 * registered here.
 */
#include "engine/render/ModelRenderer.h"

#include "engine/bindings/Bindings.h"

namespace engine {

void ModelRenderer::Bind(BindingRegistry& registry) {
    registry.Type<ModelRenderer>().Field("model", &ModelRenderer::model).Custom("enabled", EnabledField());
}

}  // namespace engine
