#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// A text label. The text may carry colour tags (<color=#RRGGBBAA>...</color>), which the window
/// build draws and the headless build keeps as they are.
class Text : public Component {
public:
    std::string_view TypeName() const override { return "Text"; }
    std::string text;
    int fontSize = 32;
    /// Text without its colour tags, and without any run inside a fully transparent colour tag.
    std::string VisibleText() const;
};

}  // namespace engine
