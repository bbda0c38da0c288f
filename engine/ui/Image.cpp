#include "engine/ui/Image.h"

#include "engine/bindings/Bindings.h"

namespace engine {

void Image::Bind(BindingRegistry& r) {
    r.Type<Image>()
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Field("sprite", &Image::sprite)
        .Custom("enabled", EnabledField());
}

}  // namespace engine
