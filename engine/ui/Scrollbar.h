#pragma once

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

/// A scrollbar: one value from 0 (start) to 1 (end). Whatever it is given is kept within 0..1, so a
/// caller can read back where the bar really is.
class Scrollbar : public Component {
public:
    static constexpr std::string_view kTypeName = "Scrollbar";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);
    float value() const { return m_value; }
    void SetValue(float value) { m_value = std::clamp(value, 0.0f, 1.0f); }

private:
    float m_value = 0.0f;
};

}  // namespace engine
