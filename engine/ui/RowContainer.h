#pragma once

#include "engine/ui/BoxContainer.h"

namespace engine {

/// Its children side by side, left to right (see BoxContainer).
class RowContainer : public BoxContainer {
public:
    static constexpr std::string_view kTypeName = "RowContainer";
    std::string_view TypeName() const override { return kTypeName; }
    RowContainer() : BoxContainer(0) {}
};

}  // namespace engine
