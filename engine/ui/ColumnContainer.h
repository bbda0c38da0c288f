#pragma once

#include "engine/ui/BoxContainer.h"

namespace engine {

/// Its children stacked top to bottom (see BoxContainer).
class ColumnContainer : public BoxContainer {
public:
    static constexpr std::string_view kTypeName = "ColumnContainer";
    std::string_view TypeName() const override { return kTypeName; }
    ColumnContainer() : BoxContainer(1) {}
};

}  // namespace engine
