#pragma once

#include "engine/core/Component.h"

namespace game {

/// Puts the scrollbar on the same object back to 1 every time its screen is shown. It leaves any step
/// control's stop index alone.
class ScrollReset : public engine::Component {
public:
    std::string_view TypeName() const override { return "ScrollReset"; }
    void OnEnable() override;
};

}  // namespace game
