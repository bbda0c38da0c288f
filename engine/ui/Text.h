#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// A text label. The text may carry colour tags (<color=#RRGGBBAA>...</color>), which the window
/// build draws and the headless build keeps as they are.
class Text : public Component {
public:
    static constexpr std::string_view kTypeName = "Text";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);
    std::string text;
    int fontSize = 32;
    /// A caption over the item after it (a figure, a gauge): a panel's column never ends between
    /// them, so when the panel spreads over several columns the two stay together.
    bool keepWithNext = false;
    /// Text without its colour tags, and without any run inside a fully transparent colour tag.
    std::string VisibleText() const;
};

}  // namespace engine
