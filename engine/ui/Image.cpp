#include "engine/ui/Image.h"

#include "engine/bindings/Bindings.h"

namespace engine {

void Image::Bind(BindingRegistry& r) {
    r.Type<Image>()
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Field("sprite", &Image::sprite)
        // A downloaded picture's size and pivot (0 and 0.5 without one).
        .Getter<Image>("pictureWidth", [](Image& i) { return int64_t{i.picture ? i.picture->width : 0}; })
        .Getter<Image>("pictureHeight", [](Image& i) { return int64_t{i.picture ? i.picture->height : 0}; })
        .Getter<Image>("pivotX", [](Image& i) { return double{i.picture ? i.picture->pivotX : 0.5f}; })
        .Getter<Image>("pivotY", [](Image& i) { return double{i.picture ? i.picture->pivotY : 0.5f}; })
        .Custom("enabled", EnabledField());
}

}  // namespace engine
