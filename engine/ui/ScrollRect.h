#pragma once

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

/// A scroll view: a content list seen through a window, scrolled by one normalized position from 0
/// (start) to 1 (end). When `scrollbar` is set the two move together: the view follows the bar every
/// late update, and setting the position moves the bar.
class ScrollRect : public Component {
public:
    static constexpr std::string_view kTypeName = "ScrollRect";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);

    Handle<Scrollbar> scrollbar;

    float normalizedPosition() const { return m_position; }
    void SetNormalizedPosition(float position) {
        m_position = std::clamp(position, 0.0f, 1.0f);
        if (Scrollbar* bar = scrollbar.Get()) bar->SetValue(m_position);
    }

    void LateUpdate() override {
        if (Scrollbar* bar = scrollbar.Get()) m_position = bar->value();
    }

private:
    float m_position = 0.0f;
};

}  // namespace engine
