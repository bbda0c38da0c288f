#include "engine/ui/ScrollRect.h"

#include "engine/bindings/Bindings.h"

namespace engine {

void ScrollRect::Bind(BindingRegistry& r) {
    r.Type<ScrollRect>()
        .Field("scrollbar", &ScrollRect::scrollbar)
        .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition);
}

}  // namespace engine
