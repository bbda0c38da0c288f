#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Marks a panel as modal: the canvas draws it over everything else on a veil that covers the whole
/// window, and a tap anywhere outside its own buttons goes nowhere (a result panel over the level).
/// Layout only; it changes nothing of what the panel's buttons do.
class ModalPanel : public Component {
public:
    static constexpr std::string_view kTypeName = "ModalPanel";
    std::string_view TypeName() const override { return kTypeName; }
};

}  // namespace engine
