#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace game {

/// The full-screen fade: follows the "FadeIn" flag of the Animator on its object, moving `alpha`
/// towards 1 (covered) while it is set and towards 0 while it is clear, over `fadeSeconds` of game
/// time. The window build draws the panel black at `alpha`. It starts clear each time the panel is
/// shown. Main thread only.
class FadePanel : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FadePanel";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    float fadeSeconds = 0.5f;
    float alpha = 0.0f;

    void OnEnable() override { alpha = 0.0f; }
    void Update() override;
};

}  // namespace game
