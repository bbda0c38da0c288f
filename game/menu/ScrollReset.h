#pragma once

#include "engine/core/Component.h"

namespace game {

/// Puts the scrollbar on the same object back to 1 every time its screen is shown. It leaves any step
/// control's stop index alone.
class ScrollReset : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ScrollReset";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);
    void OnEnable() override;
};

}  // namespace game
